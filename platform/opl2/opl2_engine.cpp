#include "platform/opl2/opl2_engine.h"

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

constexpr uint32_t kPhaseMask = 0x3FF;

// Where the die's envelope counter stands when a log starts: measured on the probes
// (decay_dr1..14, attack_ar1..14, release_rr4..15 come out bit-identical with it).
constexpr uint32_t kEnvelopeCounterAtReset = 9;

}  // namespace

Engine::Engine(const Registers& registers) : registers_(registers), tables_(tables()) {}

void Engine::reset() {
    for (auto& op : operators_)
        op.reset();
    channels_ = {};
    multipleTimes2_ = {};
    lfo_.reset();
    noise_.reset();
    envelopeCounter_ = kEnvelopeCounterAtReset;
    csmPulse_ = false;
    for (int ch = 0; ch < kChannels; ++ch)
        decodeChannel(ch);
}

void Engine::registerWritten(uint8_t address) {
    if (address == 0x08) {
        for (int slot = 0; slot < kOperators; ++slot)
            decodeOperator(slot);
    } else if (address == 0xBD) {
        refreshKeys();
    } else if (address >= 0xA0 && address <= 0xC8 && (address & 0x0F) < kChannels) {
        decodeChannel(address & 0x0F);
        if ((address & 0xF0) == 0xB0)
            refreshKeys();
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
    Channel& c = channels_[ch];
    c.fnumber = registers_.fnumber(ch);
    c.block = registers_.block(ch);
    const uint8_t fb = registers_.feedback(ch);
    c.feedbackShift = fb ? uint8_t(9 - fb) : 0;
    c.additive = registers_.additive(ch);
    decodeOperator(modulatorSlot(ch));
    decodeOperator(carrierSlot(ch));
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
    op.levelBase = uint16_t(r.totalLevel(slot) * 4 + keyScaleLevel(c.fnumber, c.block, r.keyScaleLevel(slot)));
    op.waveform = r.waveform(slot);
    multipleTimes2_[slot] = kMultipleTimes2[r.multiple(slot)];
    op.phaseStep = phaseStep(slot, c.fnumber, c.block);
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
        operators_[slot].setKey(keyRequested(slot));
}

uint32_t Engine::phaseStep(int slot, uint16_t fnumber, uint8_t block) const {
    return ((uint32_t(fnumber) << block) >> 1) * multipleTimes2_[slot] >> 1;
}

int32_t Engine::melodicChannel(int ch, uint32_t tremolo) {
    const Channel& c = channels_[ch];
    Operator& mod = operators_[modulatorSlot(ch)];
    Operator& car = operators_[carrierSlot(ch)];

    const int32_t feedback = c.feedbackShift ? (int32_t(mod.output) + mod.previousOutput) >> c.feedbackShift : 0;
    const int16_t modOut = mod.compute(tables_, (mod.wavePhase() + feedback) & kPhaseMask, tremolo);
    // Channels 0-2 see their modulator one sample late: the die computes their carriers
    // before their modulators within a sample.
    const int32_t modSeen = ch < 3 ? mod.output : modOut;
    mod.remember(modOut);

    if (c.additive)
        return car.compute(tables_, car.wavePhase(), tremolo) + modSeen;
    return car.compute(tables_, (car.wavePhase() + modSeen) & kPhaseMask, tremolo);
}

int32_t Engine::rhythmChannels(uint32_t tremolo) {
    // Bass drum: channel 6 as usual, but only its carrier sounds.
    const Channel& bdChannel = channels_[6];
    Operator& bdMod = operators_[12];
    Operator& bdCar = operators_[15];
    const int32_t feedback =
        bdChannel.feedbackShift ? (int32_t(bdMod.output) + bdMod.previousOutput) >> bdChannel.feedbackShift : 0;
    const int16_t modOut = bdMod.compute(tables_, (bdMod.wavePhase() + feedback) & kPhaseMask, tremolo);
    bdMod.remember(modOut);
    const uint32_t bdPhase = bdChannel.additive ? bdCar.wavePhase() : bdCar.wavePhase() + modOut;
    const int32_t bassDrum = bdCar.compute(tables_, bdPhase & kPhaseMask, tremolo);

    // Hi-hat, snare and cymbal take their phase from bits of the hi-hat's and the
    // cymbal's phase generators mixed with the noise bit. (rhy_tc matches the die sample
    // for sample once the die's late register writes at start-up are accounted for.)
    Operator& hiHat = operators_[13];
    Operator& tom = operators_[14];
    Operator& snare = operators_[16];
    Operator& cymbal = operators_[17];
    const uint32_t hh = hiHat.wavePhase();
    const uint32_t tc = cymbal.wavePhase();
    const uint32_t noise = noise_.bit();
    const uint32_t ring = (((hh >> 2) ^ (hh >> 7)) | ((hh >> 3) ^ (tc >> 5)) | ((tc >> 3) ^ (tc >> 5))) & 1;
    const uint32_t hhPhase = (ring << 9) | ((ring ^ noise) ? 0xD0 : 0x34);
    const uint32_t hhBit8 = (hh >> 8) & 1;
    // The die steps the noise register between the hi-hat's slot and the snare's: the
    // snare sees the next bit (with one shared bit the pair's levels come out 1.2 dB off).
    const uint32_t sdPhase = (hhBit8 << 9) | ((hhBit8 ^ noise_.nextBit()) << 8);
    const uint32_t tcPhase = (ring << 9) | 0x100;

    const int32_t hiHatOut = hiHat.compute(tables_, hhPhase, tremolo);
    const int32_t snareOut = snare.compute(tables_, sdPhase, tremolo);
    const int32_t tomOut = tom.compute(tables_, tom.wavePhase(), tremolo);
    const int32_t cymbalOut = cymbal.compute(tables_, tcPhase, tremolo);
    return 2 * (bassDrum + hiHatOut + snareOut + tomOut + cymbalOut);
}

void Engine::advanceOperators() {
    const bool deepVibrato = registers_.deepVibrato();
    for (int slot = 0; slot < kOperators; ++slot) {
        Operator& op = operators_[slot];
        op.advanceEnvelope(envelopeCounter_);
        uint32_t step = op.phaseStep;
        if (op.vibrato) {
            const Channel& c = channels_[channelOfSlot(slot)];
            const int32_t fnumber = c.fnumber + lfo_.vibratoOffset(c.fnumber, deepVibrato);
            step = phaseStep(slot, uint16_t(fnumber), c.block);
        }
        op.advancePhase(step);
    }
}

int32_t Engine::nextSample() {
    const uint32_t tremolo = lfo_.tremoloAttenuation(registers_.deepTremolo());
    int32_t mix = 0;
    for (int ch = 0; ch < 6; ++ch)
        mix += melodicChannel(ch, tremolo);
    if (registers_.rhythmMode()) {
        mix += rhythmChannels(tremolo);
    } else {
        for (int ch = 6; ch < kChannels; ++ch)
            mix += melodicChannel(ch, tremolo);
    }

    advanceOperators();
    lfo_.advance();
    noise_.advance();
    ++envelopeCounter_;
    if (csmPulse_) {
        csmPulse_ = false;
        refreshKeys();
    }

    if (mix > 32767)
        return 32767;
    if (mix < -32768)
        return -32768;
    return mix;
}

}  // namespace vx::opl2
