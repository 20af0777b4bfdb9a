#pragma once
#include <cstdint>

#include "platform/opl2/opl2_envelope.h"
#include "platform/opl2/opl2_tables.h"

namespace vx::opl2 {

// One of the 18 operators: phase accumulator, envelope and the sine/exp output path.
// Its parameters are decoded from the register file by the engine on every write, and
// what the output needs (wave table, attenuation, sign mask, phase step) is kept ready,
// refreshed only when an envelope step, a write or an LFO step changes it. The envelope
// is not visited on ticks where it cannot change: nextEnvelopeTick says when it may.
struct Operator {
    // Decoded parameters.
    uint32_t baseStep = 0;   // per-sample increment of the 19-bit accumulator without vibrato
    uint16_t levelBase = 0;  // TL * 4 + key scale level, in 0.1875 dB steps
    uint8_t attackRate = 0;  // effective rates 0..63
    uint8_t decayRate = 0;
    uint8_t releaseRate = 0;
    uint8_t sustainLevel = 0;  // attenuation at which decay ends (SL 15 means 93 dB)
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

    // Ready for the output path.
    const uint16_t* wave = nullptr;  // the selected waveform's table
    uint32_t step = 0;               // phase step of this sample, vibrato included
    uint32_t level8 = kMaxAttenuation * 8;
    int32_t signMask = 0;  // 0 once switched off, else -1
    uint64_t nextEnvelopeTick = kNeverTick;

    void reset() { *this = Operator{}; }

    // A released operator whose attenuation reached 1F8h is switched off: it outputs +0
    // where a live but silent operator outputs -0 (that is -1) in the negative half-wave.
    bool muted() const { return state == EnvelopeState::Release && attenuation >= kOffAttenuation; }

    // Output at a 10-bit phase.
    int32_t compute(const Tables& t, uint32_t wavePhase) const {
        return operatorOutput(t, wave, wavePhase, level8, signMask);
    }
    uint32_t wavePhase() const { return phase >> 9; }

    void remember(int16_t value) {
        previousOutput = output;
        output = value;
    }

    // Attenuation as the output sees it: envelope, level and tremolo, clamped to 96 dB.
    void refreshLevel(uint32_t tremoloAttenuation) {
        uint32_t total = uint32_t(attenuation) + levelBase + (tremolo ? tremoloAttenuation : 0);
        if (total > kMaxAttenuation)
            total = kMaxAttenuation;
        level8 = total << 3;
        signMask = muted() ? 0 : -1;
    }

    // Returns true on a key edge (the caller then refreshes the level and the schedule).
    bool setKey(bool on) {
        if (on == keyed)
            return false;
        keyed = on;
        keyEdgePending = true;
        if (on) {
            state = EnvelopeState::Attack;
            phaseResetPending = true;
        } else {
            state = EnvelopeState::Release;
        }
        return true;
    }

    // The first envelope tick at or after `from` at which advanceEnvelope may change
    // anything; on every tick before it advanceEnvelope would do nothing.
    void scheduleEnvelope(uint64_t from) {
        if (keyEdgePending) {
            nextEnvelopeTick = from;
            return;
        }
        switch (state) {
            case EnvelopeState::Attack:
                nextEnvelopeTick = (attenuation == 0 || attackRate >= 60) ? from : firstSteppingTick(attackRate, from);
                break;
            case EnvelopeState::Decay:
                nextEnvelopeTick = (attenuation >> 4) >= sustainLevel ? from : firstSteppingTick(decayRate, from);
                break;
            case EnvelopeState::Sustain:
                nextEnvelopeTick = kNeverTick;
                break;
            case EnvelopeState::Release:
                nextEnvelopeTick = attenuation < kMaxAttenuation ? firstSteppingTick(releaseRate, from) : kNeverTick;
                break;
        }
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
