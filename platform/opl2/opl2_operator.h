#pragma once
#include <cstdint>

#include "platform/opl2/opl2_envelope.h"
#include "platform/opl2/opl2_tables.h"

namespace vx::opl2 {

// One of the 18 operators: phase accumulator, envelope and the sine/exp output path.
// Its parameters are decoded from the register file by the engine on every write,
// so the per-sample path reads only plain fields.
struct Operator {
    // Decoded parameters.
    uint32_t phaseStep = 0;  // per-sample increment of the 19-bit accumulator (no vibrato)
    uint16_t levelBase = 0;  // TL * 4 + key scale level, in 0.1875 dB steps
    uint8_t attackRate = 0;  // effective rates 0..63
    uint8_t decayRate = 0;
    uint8_t releaseRate = 0;
    uint8_t sustainLevel = 0;  // attenuation at which decay ends (SL 15 means 93 dB)
    uint8_t waveform = 0;      // 0 sine, 1 half sine, 2 absolute sine, 3 quarter pulses
    bool sustaining = false;   // EGT: hold at the sustain level while keyed
    bool tremolo = false;
    bool vibrato = false;

    // State.
    uint32_t phase = 0;  // 19-bit accumulator; the top 10 bits index the wave
    int16_t attenuation = kMaxAttenuation;
    EnvelopeState state = EnvelopeState::Release;
    bool keyed = false;
    bool phaseResetPending = false;
    bool keyEdgePending = false;  // the envelope tick after a key edge only switches state
    int16_t output = 0;           // latest output, and the one before (feedback, delay)
    int16_t previousOutput = 0;

    void reset() { *this = Operator{}; }

    // A released operator whose attenuation reached 1FCh is switched off: it outputs +0
    // where a live but silent operator outputs -0 (that is -1) in the negative half-wave.
    bool muted() const { return state == EnvelopeState::Release && attenuation >= kOffAttenuation; }

    void setKey(bool on) {
        if (on == keyed)
            return;
        keyed = on;
        keyEdgePending = true;
        if (on) {
            state = EnvelopeState::Attack;
            phaseResetPending = true;
        } else {
            state = EnvelopeState::Release;
        }
    }

    // Output for a 10-bit phase, before the sample's envelope and phase steps.
    int16_t compute(const Tables& t, uint32_t wavePhase, uint32_t tremoloAttenuation) const {
        if (muted())
            return 0;
        uint32_t total = uint32_t(attenuation) + levelBase + (tremolo ? tremoloAttenuation : 0);
        if (total > kMaxAttenuation)
            total = kMaxAttenuation;

        bool negative = false;
        switch (waveform) {
            case 0:
                negative = wavePhase & 0x200;
                break;
            case 1:
                if (wavePhase & 0x200)
                    return 0;
                break;
            case 2:
                break;
            default:
                if (wavePhase & 0x100)
                    return 0;
                break;
        }
        const uint32_t quarter = (wavePhase & 0x100) ? (~wavePhase & 0xFF) : (wavePhase & 0xFF);
        const int32_t magnitude = expToLinear(t, t.logSin[quarter] + (total << 3));
        return int16_t(negative ? ~magnitude : magnitude);
    }

    uint32_t wavePhase() const { return phase >> 9; }

    void remember(int16_t value) {
        previousOutput = output;
        output = value;
    }

    void advancePhase(uint32_t step) {
        phase = ((phaseResetPending ? 0 : phase) + step) & 0x7FFFF;
        phaseResetPending = false;
    }

    void advanceEnvelope(uint32_t counter) {
        if (keyEdgePending) {
            keyEdgePending = false;
            if (state == EnvelopeState::Attack && attackRate >= 60)
                attenuation = 0;
            return;
        }
        switch (state) {
            case EnvelopeState::Attack:
                // Full attenuation-free is noticed one envelope tick after it is reached.
                if (attenuation == 0) {
                    state = EnvelopeState::Decay;
                } else if (attackRate >= 60) {
                    attenuation = 0;
                } else {
                    const int inc = envelopeIncrement(attackRate, counter);
                    if (inc)
                        attenuation += (~attenuation * inc) >> 3;
                    if (attenuation < 0)
                        attenuation = 0;
                }
                break;
            case EnvelopeState::Decay:
                if ((attenuation >> 4) >= sustainLevel) {
                    state = sustaining ? EnvelopeState::Sustain : EnvelopeState::Release;
                    break;
                }
                attenuation += envelopeIncrement(decayRate, counter);
                break;
            case EnvelopeState::Sustain:
                break;
            case EnvelopeState::Release:
                if (attenuation < kMaxAttenuation) {
                    attenuation += envelopeIncrement(releaseRate, counter);
                    if (attenuation > kMaxAttenuation)
                        attenuation = kMaxAttenuation;
                }
                break;
        }
    }
};

}  // namespace vx::opl2
