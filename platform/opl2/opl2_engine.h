#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/opl2/opl2_lfo.h"
#include "platform/opl2/opl2_noise.h"
#include "platform/opl2/opl2_operator.h"
#include "platform/opl2/opl2_registers.h"

namespace vx::opl2 {

// The sound-producing part of the chip: 18 operators in 9 channels, the rhythm section,
// the LFOs, the envelope clock and the mixer. It reads its settings from the register
// file whenever the facade tells it that a register changed.
//
// Per sample it only reads prepared values: each operator's wave table, attenuation and
// phase step are refreshed when a write, an envelope step or an LFO step changes them.
// The envelopes are visited only at the ticks where one of them may step.
class Engine {
  public:
    explicit Engine(const Registers& registers);

    void reset();

    // Re-decodes what depends on the register just written.
    void registerWritten(uint8_t address);

    // Keys every operator for one sample (CSM: timer 1 overflow).
    void csmKeyOn();

    // Computes the next samples: the nine channels mixed, clamped and through the DAC.
    void render(int16_t* out, size_t samples);

  private:
    struct Channel;
    using RenderChannel = void (*)(const Tables&, const Channel&, Operator& mod, Operator& car, int32_t* mix,
                                   size_t samples);
    struct Channel {
        uint16_t fnumber = 0;
        uint8_t block = 0;
        uint8_t feedbackShift = 0;  // 0: no feedback, else 9 - FB
        bool additive = false;
        RenderChannel render = nullptr;  // the loop for its kind (see renderChannel)
    };

    void decodeChannel(int ch);
    void decodeConnection(int ch);
    void decodeFrequency(int ch);
    void decodeOperator(int slot);
    uint32_t phaseStep(int slot, uint32_t fnumber, uint8_t block) const;
    void refreshKeys();
    void refreshKey(int slot);
    bool keyRequested(int slot) const;
    void refreshStep(int slot);
    void refreshLevel(Operator& op) { op.refreshLevel(tremolo_); }
    void schedule(Operator& op, uint64_t from);

    // Samples are rendered in runs of at most kMaxRun in which no envelope, LFO or key
    // changes anything but the phases.
    static constexpr size_t kMaxRun = 256;
    size_t runLength(size_t samples) const;
    void renderMelodic(int ch, int32_t* mix, size_t samples);
    template <bool kDelayed, bool kAdditive, bool kFeedback>
    static void renderChannel(const Tables& t, const Channel& c, Operator& mod, Operator& car, int32_t* mix,
                              size_t samples);
    int32_t rhythmChannels();
    void advanceEnvelopes();
    void applyPhaseResets();
    void skipEnvelopeCounterZero();
    void applyLfoChanges(uint32_t changes);

    const Registers& registers_;
    const Tables& tables_;
    std::array<Operator, kOperators> operators_{};
    std::array<Channel, kChannels> channels_{};
    std::array<uint8_t, kOperators> multipleTimes2_{};
    Lfo lfo_;
    Noise noise_;
    uint32_t tremoloSlots_ = 0;       // bit per operator listening to the tremolo
    uint32_t vibratoSlots_ = 0;       // and to the vibrato
    uint32_t tremolo_ = 0;            // the tremolo attenuation of this sample
    uint64_t envelopeCounter_ = 0;    // the global envelope tick, one a sample
    uint64_t nextEnvelopeTick_ = 0;   // the earliest nextEnvelopeTick of all operators
    bool phaseResetPending_ = false;  // some operator was keyed on since the last sample
    bool csmPulse_ = false;
    int32_t lateDrums_ = 0;           // bass drum + snare + cymbal of the sample before (rhythm)
    uint32_t cymbalPhaseBefore_ = 0;  // the cymbal's phase accumulator in the sample before
};

}  // namespace vx::opl2
