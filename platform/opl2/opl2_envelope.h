#pragma once
#include <cstdint>
#include <limits>

#include "platform/opl2/opl2_tables.h"

namespace vx::opl2 {

enum class EnvelopeState : uint8_t { Attack, Decay, Sustain, Release };

constexpr int kOffAttenuation = 0x1F8;  // a released operator this quiet is switched off

// Effective rate 0..63: 4 * R + key scale offset, and 0 whenever R is 0.
constexpr uint8_t effectiveRate(uint8_t rate4, uint8_t keyScale) {
    if (rate4 == 0)
        return 0;
    const int r = rate4 * 4 + keyScale;
    return uint8_t(r > 63 ? 63 : r);
}

// Attenuation step a rate takes at a given tick of the global envelope counter (which the
// engine starts at 8, the die's phase relative to a reset as the probes show it).
// Slow rates 4..47 step by 0 or 1 at every 2^(12 - rate/4)-th tick, following one of four
// eight-step patterns picked by rate % 4. From 48 on every tick steps: 48..51 by 0 or 1,
// 52..55 by 1 or 2, 56..59 by 2 or 4, and 60..63 by 4. The fast patterns run four ticks
// ahead of the slow rates' grid (measured on decay_dr12/14 and attack_ar12..14).
inline uint8_t envelopeIncrement(uint8_t rate, uint32_t counter) {
    static constexpr uint8_t kSlowPattern[4][8] = {
        {0, 1, 0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 1, 1, 0, 1}, {0, 1, 1, 1, 0, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 1}};
    // Which quarter of an eight-tick cycle doubles the step for rates 52..59.
    static constexpr uint8_t kFastDouble[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 0, 1}, {0, 1, 1, 1}};
    const uint32_t high = rate >> 2;
    const uint32_t low = rate & 3;
    if (high == 0)
        return 0;
    if (high < 12) {
        const uint32_t shift = 12 - high;
        if (counter & ((1u << shift) - 1))
            return 0;
        return kSlowPattern[low][(counter >> shift) & 7];
    }
    const uint32_t fast = counter + 3;
    if (high == 12)
        return kSlowPattern[low][fast & 7];
    if (high == 15)
        return 4;
    const uint8_t base = uint8_t(1u << (high - 13));
    return uint8_t(base << kFastDouble[low][(fast >> 1) & 3]);
}

// An envelope tick no schedule reaches.
constexpr uint64_t kNeverTick = std::numeric_limits<uint64_t>::max();

// The first envelope tick at or after `from` at which a rate may step: rates below 48 step
// only on multiples of 2^(12 - rate/4) (see envelopeIncrement), faster rates on every tick,
// rates 0..3 never.
constexpr uint64_t firstSteppingTick(uint8_t rate, uint64_t from) {
    const uint32_t high = rate >> 2;
    if (high == 0)
        return kNeverTick;
    if (high >= 12)
        return from;
    const uint64_t mask = (uint64_t(1) << (12 - high)) - 1;
    return (from + mask) & ~mask;
}

}  // namespace vx::opl2
