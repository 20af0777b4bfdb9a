#pragma once
#include <array>
#include <cstdint>

namespace vx::opl2 {

// The chip's ROMs, computed from their defining formulas at start-up.
struct Tables {
    // -log2(sin) of a quarter wave, 4.8 fixed point: round(-log2(sin((i + 0.5) * pi / 512)) * 256).
    std::array<uint16_t, 256> logSin;
    // 2^x mantissa, 10 bits: round((2^(i / 256) - 1) * 1024).
    std::array<uint16_t, 256> exp;
};

const Tables& tables();

// Frequency multiple times two (MULT = 0 means one half).
constexpr std::array<uint8_t, 16> kMultipleTimes2 = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};

// Key scale level attenuation at block 7 by the top four F-number bits, in 0.75 dB steps.
constexpr std::array<uint8_t, 16> kKeyScaleLevelBase = {0, 24, 32, 37, 40, 43, 45, 47, 48, 50, 51, 52, 53, 54, 55, 56};

// Attenuation of a log-domain level (4.8 fixed, 1/256 octave steps) as a 12-bit magnitude.
inline int32_t expToLinear(const Tables& t, uint32_t level) {
    const uint32_t shift = level >> 8;
    if (shift > 12)
        return 0;
    return int32_t(((t.exp[~level & 0xFF] | 0x400u) << 1) >> shift);
}

}  // namespace vx::opl2
