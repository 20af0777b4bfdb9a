#include "platform/opl2/opl2_tables.h"

#include <cmath>

namespace vx::opl2 {

namespace {

Tables buildTables() {
    Tables t{};
    for (int i = 0; i < 256; ++i) {
        const double angle = (i + 0.5) * M_PI / 512.0;
        t.logSin[i] = uint16_t(std::lround(-std::log2(std::sin(angle)) * 256.0));
        t.exp[i] = uint16_t(std::lround((std::exp2(i / 256.0) - 1.0) * 1024.0));
    }
    return t;
}

}  // namespace

const Tables& tables() {
    static const Tables instance = buildTables();
    return instance;
}

}  // namespace vx::opl2
