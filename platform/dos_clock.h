#pragma once
#include <cstdint>

namespace vx {

// The BIOS real-time clock's time of day, each field in BCD (12:34:56 reads 12h, 34h, 56h).
struct RtcTime {
    uint8_t hours = 0;
    uint8_t minutes = 0;
    uint8_t seconds = 0;
};

constexpr uint32_t kSecondsPerDay = 24 * 60 * 60;

// The clock reading at `secondsSinceMidnight` (taken modulo one day).
RtcTime rtcTimeAt(uint64_t secondsSinceMidnight);

// The host's local time of day, in seconds since midnight.
uint32_t hostSecondsSinceMidnight();

}  // namespace vx
