#pragma once
#include <cstdint>

namespace vx::opl2 {

// Tremolo and vibrato: both run off the chip's sample counter, whatever the registers say.
class Lfo {
  public:
    void reset() {
        counter_ = kCounterAtReset;
        tremoloStep_ = 0;
    }

    // Tremolo: a triangle 0..105..1 over 210 steps of 64 samples (3.7 Hz), divided by 4
    // when deep (up to 26 = 4.875 dB) or by 16 when shallow (up to 6 = 1.125 dB), in
    // 0.1875 dB envelope steps.
    uint32_t tremoloAttenuation(bool deep) const {
        const uint32_t level = tremoloStep_ <= 105 ? tremoloStep_ : 210 - tremoloStep_;
        return deep ? level >> 2 : level >> 4;
    }

    // Vibrato: eight steps of 1024 samples (6.1 Hz) moving the F-number by up to 1/128
    // of itself (deep) or 1/256 (shallow): 0, +1/2, +1, +1/2, 0, -1/2, -1, -1/2.
    int32_t vibratoOffset(uint32_t fnumber, bool deep) const {
        const uint32_t step = (counter_ >> 10) & 7;
        int32_t range = int32_t(fnumber >> 7);
        if (!deep)
            range >>= 1;
        if ((step & 3) == 0)
            return 0;
        if (step & 1)
            range >>= 1;
        return (step & 4) ? -range : range;
    }

    void advance() {
        ++counter_;
        if ((counter_ & 63) == kTremoloTick && ++tremoloStep_ == 210)
            tremoloStep_ = 0;
    }

  private:
    // The die's LFO phase at the start of a log, and the tick within 64 at which the
    // tremolo steps: measured (trem_* and vib_* come out bit-identical with them).
    static constexpr uint32_t kCounterAtReset = 49;
    static constexpr uint32_t kTremoloTick = 1;

    uint32_t counter_ = 0;
    uint32_t tremoloStep_ = 0;
};

}  // namespace vx::opl2
