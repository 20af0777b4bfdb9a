#pragma once
#include <array>
#include <cstdint>

#include "platform/opl2/opl2_lfo.h"
#include "platform/opl2/opl2_noise.h"
#include "platform/opl2/opl2_operator.h"
#include "platform/opl2/opl2_registers.h"

namespace vx::opl2 {

// The sound-producing part of the chip: 18 operators in 9 channels, the rhythm section,
// the LFOs, the envelope clock and the mixer. It reads its settings from the register
// file whenever the facade tells it that a register changed.
class Engine {
  public:
    explicit Engine(const Registers& registers);

    void reset();

    // Re-decodes what depends on the register just written.
    void registerWritten(uint8_t address);

    // Keys every operator for one sample (CSM: timer 1 overflow).
    void csmKeyOn();

    // Computes the next sample: the nine channels mixed and clamped, before the DAC.
    int32_t nextSample();

  private:
    struct Channel {
        uint16_t fnumber = 0;
        uint8_t block = 0;
        uint8_t feedbackShift = 0;  // 0: no feedback, else 9 - FB
        bool additive = false;
    };

    void decodeChannel(int ch);
    void decodeOperator(int slot);
    void refreshKeys();
    bool keyRequested(int slot) const;
    uint32_t phaseStep(int slot, uint16_t fnumber, uint8_t block) const;

    int32_t melodicChannel(int ch, uint32_t tremolo);
    int32_t rhythmChannels(uint32_t tremolo);
    void advanceOperators();

    const Registers& registers_;
    const Tables& tables_;
    std::array<Operator, kOperators> operators_{};
    std::array<Channel, kChannels> channels_{};
    std::array<uint8_t, kOperators> multipleTimes2_{};
    Lfo lfo_;
    Noise noise_;
    uint32_t envelopeCounter_ = 0;
    bool csmPulse_ = false;
};

}  // namespace vx::opl2
