#include "song/replay_engine.h"

#include <algorithm>

#include "song/chip_access.h"
#include "song/effects.h"
#include "song/level_meters.h"
#include "song/linear_pitch.h"
#include "song/player.h"

namespace vx {

namespace {

constexpr int kCommandCount = 16;
constexpr uint8_t kTonePortamento = 8;
constexpr uint8_t kSetVolume = 4;
constexpr uint8_t kFullVolume = 63;
constexpr uint8_t kRowMask = 63;

// Handlers by command number: on the row that carries the command, and on
// the ticks until the next row. Commands 10 to 15 do nothing.
constexpr EffectHandler kRowEffects[kCommandCount] = {
    arpeggioRow,       slideUp,     slideDown, setCellLevels, setVolume, jumpToPosition, patternBreak, setSpeedOrRate,
    tonePortamentoRow, extendedRow, nullptr,   nullptr,       nullptr,   nullptr,        nullptr,      nullptr};
constexpr EffectHandler kTickEffects[kCommandCount] = {
    arpeggioTick,       slideUp,      slideDown, nullptr, nullptr, nullptr, nullptr, nullptr,
    tonePortamentoStep, extendedTick, nullptr,   nullptr, nullptr, nullptr, nullptr, nullptr};

// An event as the replay takes it. Notes 13 to 15 and instruments 27 to 31
// fit the bit fields but name nothing; only a damaged file holds them, and
// they play as "none" rather than reach past the tables.
Event playableEvent(const uint8_t* bytes) {
    Event e = Event::decode(bytes);
    if (!isNote(e.note))
        e.note = 0;
    if (e.instrument > kInstrumentCount)
        e.instrument = 0;
    return e;
}

// The pattern at the play position. Positions and pattern numbers outside
// the tables (a damaged file, or the editor moving the position) are folded
// back in, so the replay never reads outside the song.
const uint8_t* currentPatternRow(Player& p) {
    PlayState& play = p.play;
    if (play.orderPosition >= kOrderTableSize)
        play.orderPosition = play.loopStartPosition < kOrderTableSize ? play.loopStartPosition : 0;
    const int pattern = p.song.orderTable[play.orderPosition] % kPatternCount;
    return p.song.pattern(pattern) + kTrackCount * kEventBytes * (play.row & kRowMask);
}

void raiseMeters(Player& p, int channel, const Event& event) {
    const ChannelState& ch = p.channels[channel];
    const int volume = event.command == kSetVolume ? event.parameter : ch.volume;
    const auto level = static_cast<uint8_t>(std::max(1, std::min(volume, 63) / 2));
    raiseLevelMeters(p, channel, ch.octave & 7, level);
}

void noteStep(Player& p, int channel, const Event& event) {
    ChannelState& ch = p.channels[channel];
    if (event.instrument != 0) {
        ch.instrument = event.instrument;
        ch.volume = kFullVolume;
    }
    // No note, or a portamento towards it: the sounding note goes on.
    if (event.note == 0 || event.command == kTonePortamento) {
        if (ch.note != 0)
            writePitch(p, channel, channelPitch(ch));
        return;
    }
    ch.note = event.note;
    ch.octave = event.octave;
    ch.pitchOffset = 0;
    triggerNote(p, channel);
    raiseMeters(p, channel, event);
}

void playRow(Player& p) {
    PlayState& play = p.play;
    // All nine events come from this pattern, even if a jump moves the
    // position during the row.
    const uint8_t* row = currentPatternRow(p);
    play.jumpPending = false;
    play.jumpRow = 0;
    for (int c = 0; c < kTrackCount; ++c) {
        const Event event = playableEvent(row + kEventBytes * c);
        play.currentEvent = event;
        noteStep(p, c, event);
        ChannelState& ch = p.channels[c];
        ch.command = event.command;
        if (ch.parameter != 0)
            ch.parameterMemory = ch.parameter;
        ch.parameter = event.parameter;
        if (kRowEffects[event.command])
            kRowEffects[event.command](p, c);
        updateLevels(p, c);
    }
}

void runTickEffects(Player& p) {
    for (int c = 0; c < kTrackCount; ++c) {
        const uint8_t command = p.channels[c].command & 15;
        if (kTickEffects[command])
            kTickEffects[command](p, c);
    }
}

void advancePosition(Player& p) {
    PlayState& play = p.play;
    if (play.jumpPending) {
        play.row = play.jumpRow;
        play.orderPosition = play.jumpPosition;
    } else {
        play.row = (play.row + 1) & kRowMask;
        if (play.row != 0)
            return;
        ++play.orderPosition;
    }
    if (play.orderPosition >= play.endPosition)
        play.orderPosition = play.loopStartPosition;
}

}  // namespace

void replayTick(Player& p) {
    PlayState& play = p.play;
    if (--play.tickCountdown != 0) {
        runTickEffects(p);
        return;
    }
    playRow(p);
    // A speed of 0 (never set by the song itself) plays a row on every tick
    // instead of stalling for 256.
    play.tickCountdown = std::max<uint8_t>(play.speed, 1);
    advancePosition(p);
}

}  // namespace vx
