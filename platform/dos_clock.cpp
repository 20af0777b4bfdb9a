#include "platform/dos_clock.h"

#include <ctime>

namespace vx {
namespace {

uint8_t toBcd(uint32_t value) {
    return uint8_t((value / 10) << 4 | (value % 10));
}

}  // namespace

RtcTime rtcTimeAt(uint64_t secondsSinceMidnight) {
    const auto seconds = uint32_t(secondsSinceMidnight % kSecondsPerDay);
    return {toBcd(seconds / 3600), toBcd(seconds / 60 % 60), toBcd(seconds % 60)};
}

uint32_t hostSecondsSinceMidnight() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return 0;
    // A leap second (tm_sec 60) reads as the last second of its minute.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return uint32_t(local.tm_hour * 3600 + local.tm_min * 60 + second);
}

}  // namespace vx
