#include "platform/opl2/opl2_tables.h"

#include <cmath>

namespace vx::opl2 {

namespace {

// One waveform over a 10-bit phase. The quarter wave is read forwards in the first and
// third quarters and mirrored in the second and fourth.
uint16_t waveEntry(const Tables& t, int waveform, uint32_t phase) {
    const bool secondHalf = phase & 0x200;
    const bool mirrored = phase & 0x100;
    const uint16_t logSin = t.logSin[mirrored ? (~phase & 0xFF) : (phase & 0xFF)];
    switch (waveform) {
        case 0:  // sine
            return uint16_t(logSin | (secondHalf ? kWaveNegative : 0));
        case 1:  // half sine: silent in the negative half
            return secondHalf ? kSilentLevel : logSin;
        case 2:  // absolute sine
            return logSin;
        default:  // quarter pulses: the rising quarters of the absolute sine
            return mirrored ? kSilentLevel : logSin;
    }
}

Tables buildTables() {
    Tables t{};
    for (int i = 0; i < 256; ++i) {
        const double angle = (i + 0.5) * M_PI / 512.0;
        t.logSin[i] = uint16_t(std::lround(-std::log2(std::sin(angle)) * 256.0));
        t.exp[i] = uint16_t(std::lround((std::exp2(i / 256.0) - 1.0) * 1024.0));
    }
    for (int waveform = 0; waveform < 4; ++waveform)
        for (uint32_t phase = 0; phase < 1024; ++phase)
            t.wave[waveform][phase] = waveEntry(t, waveform, phase);
    for (int level = 0; level < kLinearLevels; ++level)
        t.linear[level] = int16_t(expToLinear(t, uint32_t(level)));
    return t;
}

}  // namespace

const Tables& tables() {
    static const Tables instance = buildTables();
    return instance;
}

}  // namespace vx::opl2
