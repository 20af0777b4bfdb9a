#include "song/effects.h"

#include <algorithm>

#include "shell/tracker.h"
#include "song/chip_access.h"
#include "song/linear_pitch.h"
#include "song/play_control.h"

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

void writeChannelPitch(Tracker& t, int channel) {
    writePitch(t, channel, channelPitch(t.channels[channel]));
}

// A level digit: 9 is loudest (0), 1 softest (56). Digits past 9 come only
// from damaged files and stay at the loudest level instead of wrapping.
uint8_t levelOfDigit(int digit) {
    return static_cast<uint8_t>(std::max(0, kMaxLevel - kLevelPerDigit * digit));
}

void setDepthBit(Tracker& t, int channel, uint8_t bit) {
    if (units(t.channels[channel].parameter) != 0)
        t.play.depthRegister |= bit;
    else
        t.play.depthRegister &= static_cast<uint8_t>(~bit);
    writeDepth(t);
}

void tremoloDepth(Tracker& t, int channel) {
    setDepthBit(t, channel, kTremoloDepth);
}
void vibratoDepth(Tracker& t, int channel) {
    setDepthBit(t, channel, kVibratoDepth);
}

void volumeUp(Tracker& t, int channel) {
    ChannelState& ch = t.channels[channel];
    ch.volume = static_cast<uint8_t>(std::min(ch.volume + units(ch.parameter), kMaxVolume));
    updateLevels(t, channel);
}

void volumeDown(Tracker& t, int channel) {
    ChannelState& ch = t.channels[channel];
    ch.volume = static_cast<uint8_t>(std::max(ch.volume - units(ch.parameter), 0));
    updateLevels(t, channel);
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
void runExtended(const EffectHandler (&table)[kExtendedCount], Tracker& t, int channel) {
    const int x = tens(t.channels[channel].parameter);
    if (x < kExtendedCount && table[x])
        table[x](t, channel);
}

}  // namespace

int channelPitch(const ChannelState& ch) {
    return basePitch(ch) + ch.pitchOffset;
}

void arpeggioRow(Tracker& t, int channel) {
    t.channels[channel].arpeggioStep = 0;
}

void arpeggioTick(Tracker& t, int channel) {
    ChannelState& ch = t.channels[channel];
    const uint8_t p = ch.parameter & kSevenBits;
    if (p == 0 || !hasNote(ch))
        return;
    const uint8_t step = ch.arpeggioStep;
    ch.arpeggioStep = static_cast<uint8_t>(step + 1 == kArpeggioSteps ? 0 : step + 1);
    int note = ch.note + (step == 1 ? tens(p) : step == 2 ? units(p) : 0);
    int octave = ch.octave;
    if (note > kNotesPerOctave) {
        note -= kNotesPerOctave;
        if (++octave > kTopOctave) {
            note = kNotesPerOctave;
            octave = kTopOctave;
        }
    }
    writePitch(t, channel, linearPitch(static_cast<uint8_t>(note), static_cast<uint8_t>(octave)) + ch.pitchOffset);
}

void slideUp(Tracker& t, int channel) {
    ChannelState& ch = t.channels[channel];
    if (!hasNote(ch))
        return;
    const int base = basePitch(ch);
    int offset = ch.pitchOffset + ch.parameter;
    if (base + offset >= kMaxLinearPitch)
        offset = kMaxLinearPitch - base;
    ch.pitchOffset = static_cast<int16_t>(offset);
    writeChannelPitch(t, channel);
}

void slideDown(Tracker& t, int channel) {
    ChannelState& ch = t.channels[channel];
    if (!hasNote(ch))
        return;
    const int base = basePitch(ch);
    int offset = ch.pitchOffset - ch.parameter;
    if (base + offset < 0)
        offset = -base;
    ch.pitchOffset = static_cast<int16_t>(offset);
    writeChannelPitch(t, channel);
}

void setCellLevels(Tracker& t, int channel) {
    const uint8_t parameter = t.channels[channel].parameter;
    if (tens(parameter) != 0)
        t.play.carrierLevel[channel] = levelOfDigit(tens(parameter));
    if (units(parameter) != 0)
        t.play.modulatorLevel[channel] = levelOfDigit(units(parameter));
}

void setVolume(Tracker& t, int channel) {
    ChannelState& ch = t.channels[channel];
    ch.volume = std::min<uint8_t>(ch.parameter, kMaxVolume);
}

void jumpToPosition(Tracker& t, int channel) {
    // A target past the song's end lands on the loop start at the row's end.
    PlayState& play = t.play;
    play.orderPosition = t.channels[channel].parameter;
    play.jumpPosition = play.orderPosition;
    play.jumpPending = true;
}

void patternBreak(Tracker& t, int channel) {
    PlayState& play = t.play;
    play.jumpRow = t.channels[channel].parameter & kRowMask;
    play.jumpPosition = static_cast<uint8_t>(play.orderPosition + 1);
    play.jumpPending = true;
}

void setSpeedOrRate(Tracker& t, int channel) {
    const uint8_t xx = t.channels[channel].parameter;
    if (xx >= 1 && xx <= kLastSpeed)
        t.play.speed = xx;
    else
        setPlayRate(t, xx);
}

void tonePortamentoRow(Tracker& t, int channel) {
    const Event& event = t.play.currentEvent;
    if (!isNote(event.note))
        return;
    t.channels[channel].portamentoTarget = static_cast<uint16_t>(linearPitch(event.note, event.octave));
    tonePortamentoStep(t, channel);
}

void tonePortamentoStep(Tracker& t, int channel) {
    ChannelState& ch = t.channels[channel];
    if (!hasNote(ch))
        return;
    const int step = (ch.parameter & kSevenBits) ? (ch.parameter & kSevenBits) : ch.parameterMemory;
    const int base = basePitch(ch);
    const int target = ch.portamentoTarget;
    int offset = ch.pitchOffset;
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
    writeChannelPitch(t, channel);
}

void extendedRow(Tracker& t, int channel) {
    runExtended(kExtendedRow, t, channel);
}
void extendedTick(Tracker& t, int channel) {
    runExtended(kExtendedTick, t, channel);
}

}  // namespace vx
