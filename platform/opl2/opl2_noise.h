#pragma once
#include <cstdint>

namespace vx::opl2 {

// The rhythm section's noise: a 23-bit LFSR stepped once a sample.
class Noise {
  public:
    void reset() { state_ = 1; }
    uint32_t bit() const { return state_ & 1; }
    uint32_t nextBit() const { return (state_ >> 1) & 1; }  // bit() after the next step
    void advance() {
        const uint32_t feedback = (state_ ^ (state_ >> 14)) & 1;
        state_ = (state_ >> 1) | (feedback << 22);
    }

  private:
    uint32_t state_ = 1;
};

}  // namespace vx::opl2
