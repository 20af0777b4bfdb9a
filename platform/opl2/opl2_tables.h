#pragma once
#include <array>
#include <cstdint>

namespace vx::opl2 {

constexpr int kMaxAttenuation = 511;  // 9 bits of 0.1875 dB: 96 dB

// A wave entry is a log-sin attenuation (4.8 fixed point, 1/256 octave steps) with the
// sign in bit 15. Where a waveform is silent the entry is kSilentLevel: a level the
// exponent turns into 0 whatever the operator's attenuation, with no sign, so the output
// is +0 (a live operator at full attenuation in its negative half gives -0, that is -1).
constexpr uint16_t kWaveNegative = 0x8000;
constexpr uint16_t kSilentLevel = 13 << 8;  // 2^-13 of the 12-bit magnitude: 0

// Every level a wave entry plus an operator's attenuation (at most 511 steps of 8) reaches.
constexpr int kLinearLevels = kSilentLevel + kMaxAttenuation * 8 + 1;

// The chip's ROMs, computed from their defining formulas at start-up, and two tables
// derived from them that the output path reads once each per operator and sample.
struct Tables {
    // -log2(sin) of a quarter wave, 4.8 fixed point: round(-log2(sin((i + 0.5) * pi / 512)) * 256).
    std::array<uint16_t, 256> logSin;
    // 2^x mantissa, 10 bits: round((2^(i / 256) - 1) * 1024).
    std::array<uint16_t, 256> exp;
    // The four waveforms over a 10-bit phase: sine, half sine, absolute sine, quarter pulses.
    std::array<std::array<uint16_t, 1024>, 4> wave;
    // The magnitude of every level: the exponent ROM with its shift applied.
    std::array<int16_t, kLinearLevels> linear;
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

// Output of an operator at a 10-bit phase of its wave, with its attenuation already
// shifted into log steps (level8 = attenuation * 8). A switched-off operator passes
// signMask 0 and outputs +0 where a live one outputs -0.
inline int32_t operatorOutput(const Tables& t, const uint16_t* wave, uint32_t phase, uint32_t level8,
                              int32_t signMask) {
    const uint32_t entry = wave[phase];
    const int32_t magnitude = t.linear[(entry & ~uint32_t(kWaveNegative)) + level8];
    return magnitude ^ (-int32_t(entry >> 15) & signMask);
}

}  // namespace vx::opl2
