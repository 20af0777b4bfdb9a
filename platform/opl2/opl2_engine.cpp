#include "platform/opl2/opl2_engine.h"

#include <algorithm>

#include "platform/opl2/opl2_dac.h"

namespace vx::opl2 {

namespace {

// Key scale level attenuation in 0.1875 dB steps; KSL 1 is 3 dB/oct, 2 is 1.5, 3 is 6.
uint16_t keyScaleLevel(uint16_t fnumber, uint8_t block, uint8_t ksl) {
    if (ksl == 0)
        return 0;
    const int base = kKeyScaleLevelBase[fnumber >> 6] * 4 - (7 - block) * 32;
    if (base <= 0)
        return 0;
    static constexpr uint8_t kShift[4] = {0, 1, 2, 0};
    return uint16_t(base >> kShift[ksl]);
}

// Rhythm-mode key bits of register BDh by slot: BD keys both operators of channel 6,
// HH the modulator of channel 7, SD its carrier, TOM the modulator of 8, TC its carrier.
uint8_t rhythmKeyMask(int slot) {
    switch (slot) {
        case 12:
        case 15:
            return 0x10;
        case 13:
            return 0x01;
        case 16:
            return 0x08;
        case 14:
            return 0x04;
        case 17:
            return 0x02;
        default:
            return 0;
    }
}

// The cymbal's and hi-hat's shared "ring" bit from the hi-hat's and the cymbal's 10-bit phases.
uint32_t ringBit(uint32_t hh, uint32_t tc) {
    return (((hh >> 2) ^ (hh >> 7)) | ((hh >> 3) ^ (tc >> 5)) | ((tc >> 3) ^ (tc >> 5))) & 1;
}

constexpr uint32_t kPhaseMask = 0x3FF;          // the 10-bit phase a wave is read at
constexpr uint32_t kAccumulatorMask = 0x7FFFF;  // the 19-bit phase accumulator

// Where the die's envelope counter stands when a log starts: measured on the probes
// (decay_dr1..14, attack_ar1..14, release_rr4..15 come out bit-identical with it).
constexpr uint32_t kEnvelopeCounterAtReset = 9;

// The envelope counter runs through 19 bits but never holds 0 there: after 7FFFFh comes 1.
// So from the first wrap (some 10.5 s after reset) every step comes one sample earlier
// than a plain count would put it, and the tick that would step every slow rate at once
// does not happen (probe decay_dr1 steps so from sample 528 375 on; 18 or 20 bits leave
// it off).
constexpr uint64_t kEnvelopeCounterWrap = uint64_t(1) << 19;

// The chip's float DAC (opl2_dac.h) after clamping the mix to 16 bits.
int16_t toDac(int32_t mix) {
    if (mix > 32767)
        mix = 32767;
    if (mix < -32768)
        mix = -32768;
    return floatDac(mix);
}

}  // namespace

Engine::Engine(const Registers& registers) : registers_(registers), tables_(tables()) {}

void Engine::reset() {
    for (auto& op : operators_)
        op.reset();
    channels_ = {};
    multipleTimes2_ = {};
    tremoloSlots_ = 0;
    vibratoSlots_ = 0;
    lfo_.reset();
    noise_.reset();
    lateDrums_ = 0;
    cymbalPhaseBefore_ = 0;
    tremolo_ = lfo_.tremoloAttenuation(registers_.deepTremolo());
    envelopeCounter_ = kEnvelopeCounterAtReset;
    nextEnvelopeTick_ = kNeverTick;
    phaseResetPending_ = false;
    csmPulse_ = false;
    for (int ch = 0; ch < kChannels; ++ch)
        decodeChannel(ch);
}

void Engine::registerWritten(uint8_t address) {
    if (address == 0x08) {
        for (int slot = 0; slot < kOperators; ++slot)
            decodeOperator(slot);
    } else if (address == 0xBD) {
        // The depths may have changed as well as the rhythm keys.
        tremolo_ = lfo_.tremoloAttenuation(registers_.deepTremolo());
        for (int slot = 0; slot < kOperators; ++slot) {
            refreshStep(slot);
            refreshLevel(operators_[slot]);
        }
        refreshKeys();
    } else if (address >= 0xA0 && address <= 0xC8 && (address & 0x0F) < kChannels) {
        const int ch = address & 0x0F;
        if ((address & 0xF0) == 0xC0) {
            decodeConnection(ch);
        } else {
            decodeFrequency(ch);
            if ((address & 0xF0) == 0xB0) {
                refreshKey(modulatorSlot(ch));
                refreshKey(carrierSlot(ch));
            }
        }
    } else if (address >= 0x20) {
        const int slot = slotOfOffset(address & 0x1F);
        if (slot >= 0)
            decodeOperator(slot);
    }
}

void Engine::csmKeyOn() {
    csmPulse_ = true;
    refreshKeys();
}

void Engine::decodeChannel(int ch) {
    decodeConnection(ch);
    channels_[ch].fnumber = registers_.fnumber(ch);
    channels_[ch].block = registers_.block(ch);
    decodeOperator(modulatorSlot(ch));
    decodeOperator(carrierSlot(ch));
}

void Engine::decodeConnection(int ch) {
    Channel& c = channels_[ch];
    const uint8_t fb = registers_.feedback(ch);
    c.feedbackShift = fb ? uint8_t(9 - fb) : 0;
    c.additive = registers_.additive(ch);
    // The loop for this channel's kind, by (delayed, additive, feedback).
    static constexpr RenderChannel kVariants[8] = {
        &renderChannel<false, false, false>, &renderChannel<false, false, true>, &renderChannel<false, true, false>,
        &renderChannel<false, true, true>,   &renderChannel<true, false, false>, &renderChannel<true, false, true>,
        &renderChannel<true, true, false>,   &renderChannel<true, true, true>};
    c.render = kVariants[(ch < 3 ? 4 : 0) | (c.additive ? 2 : 0) | (c.feedbackShift ? 1 : 0)];
}

// A new F-number or block. The rates and the key scale level read only the block and the
// F-number's top four bits: while those stay (a slide within a block), only the phase
// steps change.
void Engine::decodeFrequency(int ch) {
    Channel& c = channels_[ch];
    const uint16_t fnumber = registers_.fnumber(ch);
    const uint8_t block = registers_.block(ch);
    const bool keyScaleKept = block == c.block && (fnumber >> 6) == (c.fnumber >> 6);
    c.fnumber = fnumber;
    c.block = block;
    for (const int slot : {modulatorSlot(ch), carrierSlot(ch)}) {
        if (keyScaleKept) {
            operators_[slot].baseStep = phaseStep(slot, fnumber, block);
            refreshStep(slot);
        } else {
            decodeOperator(slot);
        }
    }
}

uint32_t Engine::phaseStep(int slot, uint32_t fnumber, uint8_t block) const {
    return ((fnumber << block) >> 1) * multipleTimes2_[slot] >> 1;
}

void Engine::decodeOperator(int slot) {
    const Registers& r = registers_;
    const Channel& c = channels_[channelOfSlot(slot)];
    Operator& op = operators_[slot];

    const uint8_t keyScale = uint8_t(c.block * 2 + ((r.noteSelect() ? c.fnumber >> 8 : c.fnumber >> 9) & 1));
    const uint8_t rateOffset = r.keyScaleRate(slot) ? keyScale : keyScale >> 2;
    op.attackRate = effectiveRate(r.attackRate(slot), rateOffset);
    op.decayRate = effectiveRate(r.decayRate(slot), rateOffset);
    op.releaseRate = effectiveRate(r.releaseRate(slot), rateOffset);
    const uint8_t sl = r.sustainLevel(slot);
    op.sustainLevel = sl == 15 ? 31 : sl;
    op.sustaining = r.sustaining(slot);
    op.tremolo = r.tremolo(slot);
    op.vibrato = r.vibrato(slot);
    const uint32_t bit = 1u << slot;
    tremoloSlots_ = op.tremolo ? tremoloSlots_ | bit : tremoloSlots_ & ~bit;
    vibratoSlots_ = op.vibrato ? vibratoSlots_ | bit : vibratoSlots_ & ~bit;
    op.levelBase = uint16_t(r.totalLevel(slot) * 4 + keyScaleLevel(c.fnumber, c.block, r.keyScaleLevel(slot)));
    op.wave = tables_.wave[r.waveform(slot)].data();
    multipleTimes2_[slot] = kMultipleTimes2[r.multiple(slot)];
    op.baseStep = phaseStep(slot, c.fnumber, c.block);
    refreshStep(slot);
    refreshLevel(op);
    schedule(op, envelopeCounter_);
}

// The phase step of this sample: the F-number moved by the vibrato's current step.
void Engine::refreshStep(int slot) {
    Operator& op = operators_[slot];
    if (!op.vibrato) {
        op.step = op.baseStep;
        return;
    }
    const Channel& c = channels_[channelOfSlot(slot)];
    const uint32_t fnumber = uint16_t(c.fnumber + lfo_.vibratoOffset(c.fnumber, registers_.deepVibrato()));
    op.step = phaseStep(slot, fnumber, c.block);
}

void Engine::schedule(Operator& op, uint64_t from) {
    op.scheduleEnvelope(from);
    nextEnvelopeTick_ = std::min(nextEnvelopeTick_, op.nextEnvelopeTick);
}

bool Engine::keyRequested(int slot) const {
    if (csmPulse_)
        return true;
    if (registers_.keyOn(channelOfSlot(slot)))
        return true;
    return registers_.rhythmMode() && (registers_.rhythmKeys() & rhythmKeyMask(slot));
}

void Engine::refreshKeys() {
    for (int slot = 0; slot < kOperators; ++slot)
        refreshKey(slot);
}

void Engine::refreshKey(int slot) {
    Operator& op = operators_[slot];
    if (!op.setKey(keyRequested(slot)))
        return;
    phaseResetPending_ |= op.phaseResetPending;
    refreshLevel(op);
    schedule(op, envelopeCounter_);
}

// One melodic channel over a run of samples in which nothing but its phases and its
// modulator's output history changes; its output is added to the mix. The operators'
// fields are held in locals for the run.
template <bool kDelayed, bool kAdditive, bool kFeedback>
void Engine::renderChannel(const Tables& t, const Channel& c, Operator& mod, Operator& car, int32_t* mix,
                           size_t samples) {
    uint32_t modPhase = mod.phase;
    uint32_t carPhase = car.phase;
    int32_t modOut = mod.output;
    int32_t modPrevious = mod.previousOutput;
    for (size_t i = 0; i < samples; ++i) {
        const int32_t feedback = kFeedback ? (modOut + modPrevious) >> c.feedbackShift : 0;
        const int32_t m =
            int16_t(operatorOutput(t, mod.wave, ((modPhase >> 9) + feedback) & kPhaseMask, mod.level8, mod.signMask));
        // Channels 0-2 see their modulator one sample late: the die computes their
        // carriers before their modulators within a sample.
        const int32_t modSeen = kDelayed ? modOut : m;
        modPrevious = modOut;
        modOut = m;
        if (kAdditive)
            mix[i] += operatorOutput(t, car.wave, carPhase >> 9, car.level8, car.signMask) + modSeen;
        else
            mix[i] += operatorOutput(t, car.wave, ((carPhase >> 9) + modSeen) & kPhaseMask, car.level8, car.signMask);
        modPhase = (modPhase + mod.step) & kAccumulatorMask;
        carPhase = (carPhase + car.step) & kAccumulatorMask;
    }
    mod.phase = modPhase;
    car.phase = carPhase;
    mod.output = int16_t(modOut);
    mod.previousOutput = int16_t(modPrevious);
}

void Engine::renderMelodic(int ch, int32_t* mix, size_t samples) {
    const Channel& c = channels_[ch];
    Operator& mod = operators_[modulatorSlot(ch)];
    Operator& car = operators_[carrierSlot(ch)];
    // Both operators switched off and no feedback history: silence; only the phases run.
    if (!mod.signMask && !car.signMask && mod.output == 0 && mod.previousOutput == 0) {
        mod.phase = uint32_t((mod.phase + uint64_t(mod.step) * samples) & kAccumulatorMask);
        car.phase = uint32_t((car.phase + uint64_t(car.step) * samples) & kAccumulatorMask);
        return;
    }
    c.render(tables_, c, mod, car, mix, samples);
}

int32_t Engine::rhythmChannels() {
    // Bass drum: channel 6 as usual, but only its carrier sounds.
    const Channel& bdChannel = channels_[6];
    Operator& bdMod = operators_[12];
    Operator& bdCar = operators_[15];
    const int32_t feedback =
        bdChannel.feedbackShift ? (int32_t(bdMod.output) + bdMod.previousOutput) >> bdChannel.feedbackShift : 0;
    const int16_t modOut = int16_t(bdMod.compute(tables_, (bdMod.wavePhase() + feedback) & kPhaseMask));
    bdMod.remember(modOut);
    const uint32_t bdPhase = bdChannel.additive ? bdCar.wavePhase() : bdCar.wavePhase() + modOut;
    const int32_t bassDrum = bdCar.compute(tables_, bdPhase & kPhaseMask);

    // Hi-hat, snare and cymbal take their phase from bits of the hi-hat's and the
    // cymbal's phase generators mixed with the noise bits (opl2_noise.h). The hi-hat's
    // ring reads the cymbal's phase of the sample before, the cymbal's ring this
    // sample's hi-hat phase, as a die that computes the hi-hat (slot 13) before the cymbal
    // (slot 17) in each sample would. Played at the die's bus timing every rhythm probe is
    // bit-identical (tests/opl2).
    Operator& hiHat = operators_[13];
    Operator& tom = operators_[14];
    Operator& snare = operators_[16];
    Operator& cymbal = operators_[17];
    const uint32_t hh = hiHat.wavePhase();
    const uint32_t tc = cymbal.wavePhase();
    const uint32_t hhRing = ringBit(hh, cymbalPhaseBefore_ >> 9);
    const uint32_t tcRing = ringBit(hh, tc);
    cymbalPhaseBefore_ = cymbal.phase;
    const uint32_t hhPhase = (hhRing << 9) | ((hhRing ^ noise_.hiHatBit()) ? 0xD0 : 0x34);
    // The snare reads bit 8 of its own phase generator. Keyed by one write, hi-hat and
    // snare restart together, so on the probes this is the hi-hat's bit 8 as well.
    const uint32_t sdBit8 = (snare.wavePhase() >> 8) & 1;
    const uint32_t sdPhase = (sdBit8 << 9) | ((sdBit8 ^ noise_.snareBit()) << 8);
    const uint32_t tcPhase = (tcRing << 9) | 0x100;

    const int32_t hiHatOut = hiHat.compute(tables_, hhPhase);
    const int32_t snareOut = snare.compute(tables_, sdPhase);
    const int32_t tomOut = tom.compute(tables_, tom.wavePhase());
    const int32_t cymbalOut = cymbal.compute(tables_, tcPhase);
    for (int slot = 12; slot < kOperators; ++slot) {
        Operator& op = operators_[slot];
        op.phase = (op.phase + op.step) & kAccumulatorMask;
    }
    // The bass drum, snare and cymbal (the carrier slots 15-17) reach the mix one sample
    // after the hi-hat and tom computed with them (rhythm_all: their envelope steps, key-ons
    // and phases show one sample after those of slots 13 and 14).
    const int32_t late = lateDrums_;
    lateDrums_ = bassDrum + snareOut + cymbalOut;
    return 2 * (hiHatOut + tomOut + late);
}

// Steps every envelope whose tick has come, then finds the next tick any of them needs.
void Engine::advanceEnvelopes() {
    uint64_t next = kNeverTick;
    for (Operator& op : operators_) {
        if (op.nextEnvelopeTick <= envelopeCounter_) {
            op.advanceEnvelope(uint32_t(envelopeCounter_));
            op.refreshLevel(tremolo_);
            op.scheduleEnvelope(envelopeCounter_ + 1);
        }
        next = std::min(next, op.nextEnvelopeTick);
    }
    nextEnvelopeTick_ = next;
}

void Engine::skipEnvelopeCounterZero() {
    ++envelopeCounter_;
    nextEnvelopeTick_ = kNeverTick;
    for (Operator& op : operators_)
        schedule(op, envelopeCounter_);
}

// A key-on restarts the phase from 0 one sample late: the sample of the key-on still
// plays the old phase (probe idle_phase), the next one plays the first step.
void Engine::applyPhaseResets() {
    for (Operator& op : operators_) {
        if (op.phaseResetPending) {
            op.phase = op.step & kAccumulatorMask;
            op.phaseResetPending = false;
        }
    }
    phaseResetPending_ = false;
}

// The LFO moved: refresh what depends on a step it took.
void Engine::applyLfoChanges(uint32_t changes) {
    if (changes & Lfo::kTremoloStepped) {
        const uint32_t tremolo = lfo_.tremoloAttenuation(registers_.deepTremolo());
        if (tremolo != tremolo_) {
            tremolo_ = tremolo;
            for (Operator& op : operators_)
                if (op.tremolo)
                    op.refreshLevel(tremolo_);
        }
    }
    if (changes & Lfo::kVibratoStepped) {
        for (int slot = 0; slot < kOperators; ++slot)
            if (operators_[slot].vibrato)
                refreshStep(slot);
    }
}

// How many samples can be rendered channel by channel: up to the first sample after
// which something but the phases changes (an envelope tick that may step, an LFO step an
// operator listens to, a pending phase reset or CSM key-off).
size_t Engine::runLength(size_t samples) const {
    size_t run = std::min<size_t>(samples, kMaxRun);
    if (phaseResetPending_ || csmPulse_)
        return 1;
    if (nextEnvelopeTick_ - envelopeCounter_ < run)
        run = size_t(nextEnvelopeTick_ - envelopeCounter_) + 1;
    // End the run where the counter wraps, to skip its zero there.
    run = std::min<size_t>(run, kEnvelopeCounterWrap - (envelopeCounter_ & (kEnvelopeCounterWrap - 1)));
    if (tremoloSlots_)
        run = std::min<size_t>(run, lfo_.samplesToTremoloStep());
    if (vibratoSlots_)
        run = std::min<size_t>(run, lfo_.samplesToVibratoStep());
    return run;
}

void Engine::render(int16_t* out, size_t samples) {
    const bool rhythm = registers_.rhythmMode();
    while (samples > 0) {
        const size_t run = runLength(samples);
        int32_t mix[kMaxRun];
        std::fill(mix, mix + run, 0);
        for (int ch = 0; ch < 6; ++ch)
            renderMelodic(ch, mix, run);
        if (rhythm) {
            // The drums read the noise and each other's phases sample by sample.
            for (size_t i = 0; i < run; ++i) {
                mix[i] += rhythmChannels();
                noise_.advance();
            }
        } else {
            for (int ch = 6; ch < kChannels; ++ch)
                renderMelodic(ch, mix, run);
            // What rhythm mode leaves behind: the drums still on their way to the mix, and
            // the cymbal phase a hi-hat would read next (the one of the run's last sample).
            mix[0] += 2 * lateDrums_;
            lateDrums_ = 0;
            const Operator& cymbal = operators_[17];
            cymbalPhaseBefore_ = cymbal.phase - cymbal.step;  // the ring reads no bit the wrap reaches
            for (size_t i = 0; i < run; ++i)
                noise_.advance();
        }
        for (size_t i = 0; i < run; ++i)
            out[i] = toDac(mix[i]);
        out += run;
        samples -= run;

        // Nothing happened after the run's first samples but counting; the last one may
        // step envelopes, reset phases, step the LFOs and end a CSM pulse. (An LFO step
        // within the run reached no operator, so the LFOs can be stepped at the end.)
        envelopeCounter_ += run - 1;
        if (envelopeCounter_ >= nextEnvelopeTick_)
            advanceEnvelopes();
        if (phaseResetPending_)
            applyPhaseResets();
        if ((++envelopeCounter_ & (kEnvelopeCounterWrap - 1)) == 0)
            skipEnvelopeCounterZero();
        applyLfoChanges(lfo_.advance(run));
        if (csmPulse_) {
            csmPulse_ = false;
            refreshKeys();
        }
    }
}

}  // namespace vx::opl2
