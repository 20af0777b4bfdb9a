#pragma once
#include <cstdint>

namespace vx::opl2 {

enum class EnvelopeState : uint8_t { Attack, Decay, Sustain, Release };

constexpr int kMaxAttenuation = 511;  // 9 bits of 0.1875 dB: 96 dB
constexpr int kOffAttenuation = 0x1F8;  // a released operator this quiet is switched off

// Effective rate 0..63: 4 * R + key scale offset, and 0 whenever R is 0.
constexpr uint8_t effectiveRate(uint8_t rate4, uint8_t keyScale) {
    if (rate4 == 0) return 0;
    const int r = rate4 * 4 + keyScale;
    return uint8_t(r > 63 ? 63 : r);
}

// Attenuation step a rate takes at a given tick of the global envelope counter.
// Rates 4..51 step by 0 or 1 at every 2^(12 - rate/4)-th tick, following one of four
// eight-tick patterns picked by rate % 4; rates 52..59 step at every tick by 1..2 or
// 2..4 after the same patterns; rates 60..63 step by 4 at every tick.
inline uint8_t envelopeIncrement(uint8_t rate, uint32_t counter) {
    static constexpr uint8_t kPattern[4][8] = {{0, 1, 0, 1, 0, 1, 0, 1},
                                               {0, 1, 0, 1, 1, 1, 0, 1},
                                               {0, 1, 1, 1, 0, 1, 1, 1},
                                               {0, 1, 1, 1, 1, 1, 1, 1}};
    const uint32_t high = rate >> 2;
    const uint32_t low = rate & 3;
    if (high == 0) return 0;
    if (high <= 12) {
        const uint32_t shift = 12 - high;
        if (counter & ((1u << shift) - 1)) return 0;
        return kPattern[low][(counter >> shift) & 7];
    }
    static constexpr uint8_t kFastExtra[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 0, 1}, {0, 1, 1, 1}};
    if (high == 15) return 4;
    const uint8_t base = uint8_t(1u << (high - 13));
    return uint8_t(base << kFastExtra[low][(counter >> 1) & 3]);
}

}  // namespace vx::opl2
