/*
 * Implements the effect commands as per-channel handlers that the replay engine calls on a row or
 * on a tick, reading the channel's parameter as decimal digits or as one number. Pitch effects
 * change only the channel's pitch offset and write note pitch plus offset through writePitch.
 * Volume steps write the chip levels at once, while setVolume and setCellLevels only change the
 * records. Jumps and breaks only fill the play state's jump fields and raise jumpPending.
 */
#include "song/effects.h"

#include <algorithm>

#include "song/chip_access.h"
#include "song/linear_pitch.h"
#include "song/play_control.h"
#include "song/player.h"

namespace vx {

namespace {

constexpr int kArpeggioSteps = 3;
constexpr uint8_t kSevenBits = 0x7F;
constexpr int kMaxVolume = 63;
constexpr int kMaxLevel = 63;
constexpr int kLevelPerDigit = 7;
constexpr uint8_t kRowMask = 63;
constexpr uint8_t kLastSpeed = 31;
constexpr uint8_t kTremoloDepth = 0x80;
constexpr uint8_t kVibratoDepth = 0x40;

// Parameters are read as decimal digits, not hex nibbles: 37 gives tens 3 and units 7.
int tens(uint8_t parameter) {
    return parameter / 10;
}
int units(uint8_t parameter) {
    return parameter % 10;
}

int basePitch(const ChannelState& ch) {
    return linearPitch(ch.note, ch.octave);
}

// Pitch effects need a note to move: a channel that has played none since
// play started has no pitch, and they leave it alone.
bool hasNote(const ChannelState& ch) {
    return isNote(ch.note);
}

void writeChannelPitch(Player& p, int channel) {
    writePitch(p, channel, channelPitch(p.channels[channel]));
}

// A level digit: 9 is loudest (0), 1 softest (56). Digits past 9 come only
// from damaged files and stay at the loudest level instead of wrapping.
uint8_t levelOfDigit(int digit) {
    return static_cast<uint8_t>(std::max(0, kMaxLevel - kLevelPerDigit * digit));
}

// A units digit of 0 clears the depth bit and any other sets it, and BDh is rewritten either way:
// parameter 1 on sub-command 0 sets 80h.
void setDepthBit(Player& p, int channel, uint8_t bit) {
    if (units(p.channels[channel].parameter) != 0)
        p.play.depthRegister |= bit;
    else
        p.play.depthRegister &= static_cast<uint8_t>(~bit);
    writeDepth(p);
}

void tremoloDepth(Player& p, int channel) {
    setDepthBit(p, channel, kTremoloDepth);
}
void vibratoDepth(Player& p, int channel) {
    setDepthBit(p, channel, kVibratoDepth);
}

void volumeUp(Player& p, int channel) {
    ChannelState& ch = p.channels[channel];
    // Only the units digit steps the volume, clamped at 63: volume 60 with parameter 27 becomes
    // 63; going down, volume 3 with parameter 5 becomes 0.
    ch.volume = static_cast<uint8_t>(std::min(ch.volume + units(ch.parameter), kMaxVolume));
    updateLevels(p, channel);
}

void volumeDown(Player& p, int channel) {
    ChannelState& ch = p.channels[channel];
    ch.volume = static_cast<uint8_t>(std::max(ch.volume - units(ch.parameter), 0));
    updateLevels(p, channel);
}

// The extended sub-commands by x. 2 and 3 go on over the ticks, 4 and 5 are
// their once-per-row forms; 6 to 9 are free.
constexpr int kExtendedCount = 10;
constexpr EffectHandler kExtendedRow[kExtendedCount] = {tremoloDepth, vibratoDepth, volumeUp, volumeDown, volumeUp,
                                                        volumeDown,   nullptr,      nullptr,  nullptr,    nullptr};
constexpr EffectHandler kExtendedTick[kExtendedCount] = {nullptr, nullptr, volumeUp, volumeDown, nullptr,
                                                         nullptr, nullptr, nullptr,  nullptr,    nullptr};

// x of 10 or more (a parameter of 100 and up, only from a damaged file) names
// no sub-command and does nothing.
void runExtended(const EffectHandler (&table)[kExtendedCount], Player& p, int channel) {
    const int x = tens(p.channels[channel].parameter);
    if (x < kExtendedCount && table[x])
        table[x](p, channel);
}

}  // namespace

int channelPitch(const ChannelState& ch) {
    return basePitch(ch) + ch.pitchOffset;
}

void arpeggioRow(Player& p, int channel) {
    p.channels[channel].arpeggioStep = 0;
}

void arpeggioTick(Player& p, int channel) {
    ChannelState& ch = p.channels[channel];
    // The top bit of the parameter is ignored, and with both digits 0 the pitch is left alone.
    const uint8_t xy = ch.parameter & kSevenBits;
    if (xy == 0 || !hasNote(ch))
        return;
    const uint8_t step = ch.arpeggioStep;
    ch.arpeggioStep = static_cast<uint8_t>(step + 1 == kArpeggioSteps ? 0 : step + 1);
    int note = ch.note + (step == 1 ? tens(xy) : step == 2 ? units(xy) : 0);
    int octave = ch.octave;
    // A note past 12 folds into the next octave, so note 10 + 7 plays note 5 an octave up; past
    // octave 7, note 12 of octave 7 is held.
    if (note > kNotesPerOctave) {
        note -= kNotesPerOctave;
        if (++octave > kTopOctave) {
            note = kNotesPerOctave;
            octave = kTopOctave;
        }
    }
    writePitch(p, channel, linearPitch(static_cast<uint8_t>(note), static_cast<uint8_t>(octave)) + ch.pitchOffset);
}

void slideUp(Player& p, int channel) {
    ChannelState& ch = p.channels[channel];
    if (!hasNote(ch))
        return;
    const int base = basePitch(ch);
    int offset = ch.pitchOffset + ch.parameter;
    // The offset is cut so the pitch stops at 2713: base 2700, offset 0 and parameter 20 give
    // offset 13.
    if (base + offset >= kMaxLinearPitch)
        offset = kMaxLinearPitch - base;
    ch.pitchOffset = static_cast<int16_t>(offset);
    writeChannelPitch(p, channel);
}

void slideDown(Player& p, int channel) {
    ChannelState& ch = p.channels[channel];
    if (!hasNote(ch))
        return;
    const int base = basePitch(ch);
    int offset = ch.pitchOffset - ch.parameter;
    // The pitch likewise stops at 0: base 5 and parameter 10 give offset -5.
    if (base + offset < 0)
        offset = -base;
    ch.pitchOffset = static_cast<int16_t>(offset);
    writeChannelPitch(p, channel);
}

void setCellLevels(Player& p, int channel) {
    const uint8_t parameter = p.channels[channel].parameter;
    // A digit of 0 keeps that cell's level; the chip changes only at the next updateLevels call.
    if (tens(parameter) != 0)
        p.play.carrierLevel[channel] = levelOfDigit(tens(parameter));
    if (units(parameter) != 0)
        p.play.modulatorLevel[channel] = levelOfDigit(units(parameter));
}

void setVolume(Player& p, int channel) {
    ChannelState& ch = p.channels[channel];
    // A parameter over 63 is cut to 63, so 80 gives 63; the chip levels are not written here.
    ch.volume = std::min<uint8_t>(ch.parameter, kMaxVolume);
}

void jumpToPosition(Player& p, int channel) {
    // A target past the song's end lands on the loop start at the row's end.
    PlayState& play = p.play;
    // Unlike patternBreak, the order position itself changes at once, and jumpRow keeps its old
    // value.
    play.orderPosition = p.channels[channel].parameter;
    play.jumpPosition = play.orderPosition;
    play.jumpPending = true;
}

void patternBreak(Player& p, int channel) {
    PlayState& play = p.play;
    // Only the low six bits pick the row, so 70 gives row 6; the next position wraps from 255 to 0
    // in eight bits.
    play.jumpRow = p.channels[channel].parameter & kRowMask;
    play.jumpPosition = static_cast<uint8_t>(play.orderPosition + 1);
    play.jumpPending = true;
}

void setSpeedOrRate(Player& p, int channel) {
    const uint8_t xx = p.channels[channel].parameter;
    // 1..31 set ticks per row; 0 and 32 and up go to setPlayRate, so 50 gives a 50 Hz timer.
    if (xx >= 1 && xx <= kLastSpeed)
        p.play.speed = xx;
    else
        setPlayRate(p, xx);
}

void tonePortamentoRow(Player& p, int channel) {
    const Event& event = p.play.currentEvent;
    // A row without a note returns at once: the old target stays and no step is taken on that row.
    if (!isNote(event.note))
        return;
    p.channels[channel].portamentoTarget = static_cast<uint16_t>(linearPitch(event.note, event.octave));
    tonePortamentoStep(p, channel);
}

void tonePortamentoStep(Player& p, int channel) {
    ChannelState& ch = p.channels[channel];
    if (!hasNote(ch))
        return;
    // A parameter of 0, with its top bit ignored, reuses the channel's parameterMemory.
    const int step = (ch.parameter & kSevenBits) ? (ch.parameter & kSevenBits) : ch.parameterMemory;
    const int base = basePitch(ch);
    const int target = ch.portamentoTarget;
    int offset = ch.pitchOffset;
    // The pitch moves towards the target and stops on it: pitch 1000, target 1010 and step 16 end
    // at 1010.
    if (base + offset > target) {
        offset -= step;
        if (base + offset < target)
            offset = target - base;
    } else if (base + offset < target) {
        offset += step;
        if (base + offset > target)
            offset = target - base;
    }
    ch.pitchOffset = static_cast<int16_t>(offset);
    writeChannelPitch(p, channel);
}

void extendedRow(Player& p, int channel) {
    runExtended(kExtendedRow, p, channel);
}
void extendedTick(Player& p, int channel) {
    runExtended(kExtendedTick, p, channel);
}

}  // namespace vx
