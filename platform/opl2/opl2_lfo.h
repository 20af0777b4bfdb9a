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

    // What advancing changed: the tremolo level may change every 64 samples, the
    // vibrato step every 1024.
    enum Change : uint32_t { kTremoloStepped = 1, kVibratoStepped = 2 };

    // Advances n samples at once.
    uint32_t advance(uint64_t n) {
        const uint64_t before = counter_;
        counter_ += n;
        uint32_t changes = 0;
        // The tremolo steps when the counter reaches 64k + kTremoloTick.
        const uint64_t steps = ((counter_ - kTremoloTick) >> 6) - ((before - kTremoloTick) >> 6);
        if (steps) {
            tremoloStep_ = uint32_t((tremoloStep_ + steps) % 210);
            changes |= kTremoloStepped;
        }
        if ((before >> 10) != (counter_ >> 10))
            changes |= kVibratoStepped;
        return changes;
    }

    // Samples from now to the end of the sample after which the tremolo (vibrato) steps.
    uint32_t samplesToTremoloStep() const { return uint32_t((kTremoloTick - counter_ - 1) & 63) + 1; }
    uint32_t samplesToVibratoStep() const { return uint32_t((-counter_ - 1) & 1023) + 1; }

  private:
    // The die's LFO phase at the start of a log, and the tick within 64 at which the
    // tremolo steps: measured (trem_* and vib_* come out bit-identical with them).
    static constexpr uint64_t kCounterAtReset = 49;
    static constexpr uint64_t kTremoloTick = 1;

    uint64_t counter_ = 0;  // never below kCounterAtReset, so the subtractions above stay positive
    uint32_t tremoloStep_ = 0;
};

}  // namespace vx::opl2
