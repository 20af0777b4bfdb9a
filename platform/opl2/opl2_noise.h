#pragma once
#include <cstdint>

namespace vx::opl2 {

// The rhythm section's noise, stepped once a sample from reset on. Its bit sequence
// follows s[i] = s[i-1] ^ s[i-8] ^ s[i-9] ^ s[i-23] (a 23-bit maximal-length sequence):
// the hi-hat's noise bits in the die's answer to rhy_hh_sd have linear complexity 23 with
// exactly this recurrence, over 47 700 samples without an exception, and so have the
// snare's, which read the same sequence 1 398 101 samples further back (counted in the
// sample the snare is computed in, one before it reaches the mix). Each of the two is
// kept here as its own register of the next 23 bits, started where the die's were.
class Noise {
  public:
    void reset() {
        hiHat_ = kHiHatAtReset;
        snare_ = kSnareAtReset;
    }
    uint32_t hiHatBit() const { return hiHat_ & 1; }
    uint32_t snareBit() const { return snare_ & 1; }
    void advance() {
        hiHat_ = step(hiHat_);
        snare_ = step(snare_);
    }

  private:
    // Bit j holds s[i + j]; the new bit 22 is s[i + 23].
    static uint32_t step(uint32_t r) {
        const uint32_t next = ((r >> 22) ^ (r >> 15) ^ (r >> 14) ^ r) & 1;
        return (r >> 1) | (next << 22);
    }

    static constexpr uint32_t kHiHatAtReset = 0x552244;
    static constexpr uint32_t kSnareAtReset = 0x4D2583;

    uint32_t hiHat_ = kHiHatAtReset;
    uint32_t snare_ = kSnareAtReset;
};

}  // namespace vx::opl2
