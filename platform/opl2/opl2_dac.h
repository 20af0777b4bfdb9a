#pragma once
#include <cstdint>

namespace vx::opl2 {

// The chip hands its mixed sample to the YM3014 DAC as a float: a 10-bit signed mantissa
// and a 3-bit exponent. Bits below the mantissa are lost (truncated towards minus infinity).
inline int16_t floatDac(int32_t sample) {
    if (sample > 32767)
        sample = 32767;
    if (sample < -32768)
        sample = -32768;
    int shift = 0;
    while (shift < 6 && (sample >= 512 << shift || sample < -(512 << shift)))
        ++shift;
    return int16_t((sample >> shift) * (1 << shift));
}

}  // namespace vx::opl2
