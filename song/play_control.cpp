#include "song/play_control.h"

#include "screen/video_mode.h"

#include <algorithm>
#include <cstring>

#include "editors/block_operations.h"
#include "editors/pattern_editor.h"
#include "editors/pattern_table.h"
#include "platform/interrupts.h"
#include "screen/status_line.h"
#include "shell/level_meters.h"
#include "shell/main_loop.h"
#include "shell/tracker.h"
#include "song/chip_access.h"
#include "song/replay_engine.h"

namespace vx {

namespace {

constexpr uint8_t kPlaying = 0xFF;
constexpr uint8_t kEndOfInterrupt = 0x20;
constexpr uint16_t kInterruptControllerPort = 0x20;

constexpr char kSongTemplate[] = "Playing song...            00:00";
constexpr char kPatternTemplate[] = "Playing pattern...           :  ";
static_assert(sizeof kSongTemplate - 1 == kStatusLength && sizeof kPatternTemplate - 1 == kStatusLength);
constexpr int kPercentColumn = 15;
constexpr int kMinutesColumn = 27;
constexpr int kSecondsColumn = 30;
constexpr int kMaxTenthsOfPercent = 999;

int fromBcd(uint8_t value) {
    return (value >> 4) * 10 + (value & 15);
}

uint32_t secondsSinceMidnight(Tracker& t) {
    const RtcTime now = t.pc.dos.readClock();
    return static_cast<uint32_t>(3600 * fromBcd(now.hours) + 60 * fromBcd(now.minutes) + fromBcd(now.seconds));
}

void putTwoDigits(std::string& text, int column, uint32_t value) {
    text[column] = static_cast<char>('0' + value / 10 % 10);
    text[column + 1] = static_cast<char>('0' + value % 10);
}

// The common start of both plays: a silent chip, fresh channel records,
// and the timer at the song's rate. Speed and rate stay as they are.
void startPlay(Tracker& t, PlayMode mode, uint8_t position, uint8_t loopStart, uint8_t end) {
    stopPlay(t);
    endMarking(t);
    {
        InterruptsDisabled guard(t.pc.interruptFlag());
        PlayState& play = t.play;
        play.row = 0;
        play.orderPosition = position;
        play.loopStartPosition = loopStart;
        play.endPosition = end;
        play.tickCountdown = 1;
        play.currentEvent = {};
        std::memset(t.channels, 0, sizeof t.channels);
        // Set before the first tick, so the status line never shows the
        // other mode's text.
        play.playMode = mode;
    }
    startTimer(t);
}

}  // namespace

void playSong(Tracker& t) {
    // A length past the order table (only a damaged file has one) ends at the table's end.
    const uint8_t end = std::min<uint8_t>(t.song.songLength, kOrderTableSize);
    startPlay(t, PlayMode::Song, t.editor.orderPosition, 0, end);
}

void playPattern(Tracker& t) {
    const uint8_t position = t.editor.orderPosition;
    startPlay(t, PlayMode::Pattern, position, position, position);
}

void stopPlay(Tracker& t) {
    showAllRight(t);
    stopTimer(t);
    detectChip(t);
    clearLevelMeters(t);
    InterruptsDisabled guard(t.pc.interruptFlag());
    t.play.tickFlag = 0;
}

uint16_t timerDivisorFor(uint8_t rate) {
    // Rates below 19 Hz would need a divisor past 16 bits; they get the slowest.
    if (rate == 0)
        return kSystemTimerDivisor;
    return static_cast<uint16_t>(std::min<uint32_t>(kSystemTimerDivisor, kPitClockHz / rate));
}

void startTimer(Tracker& t) {
    PlayState& play = t.play;
    {
        InterruptsDisabled guard(t.pc.interruptFlag());
        if (play.playing == kPlaying)
            return;
        t.savedTimerVector = t.pc.timerVector();
        play.timerDivisor = timerDivisorFor(play.playRate);
        loadTimerCount(t, play.timerDivisor);
    }
    // The handler goes in at the start of a retrace. The wait runs with
    // interrupts on: holding them off for up to a frame would stall the audio
    // thread, and the system's own handler is harmless meanwhile.
    waitRetrace(t);
    InterruptsDisabled guard(t.pc.interruptFlag());
    t.pc.setTimerVector([&t] { timerHandler(t); });
    play.playing = kPlaying;
    play.startTime = secondsSinceMidnight(t);
}

void stopTimer(Tracker& t) {
    InterruptsDisabled guard(t.pc.interruptFlag());
    if (t.play.playing == 0)
        return;
    loadTimerCount(t, kSystemTimerDivisor);
    t.pc.setTimerVector(t.savedTimerVector);
    t.play.playing = 0;
}

void timerHandler(Tracker& t) {
    replayTick(t);
    t.play.tickFlag = 1;
    t.pc.out(kInterruptControllerPort, kEndOfInterrupt);
}

void setPlayRate(Tracker& t, uint8_t rate) {
    InterruptsDisabled guard(t.pc.interruptFlag());
    t.play.playRate = rate;
    t.play.timerDivisor = timerDivisorFor(rate);
    loadTimerCount(t, t.play.timerDivisor);
}

std::string playStatusText(Tracker& t) {
    PlayState play;
    {
        InterruptsDisabled guard(t.pc.interruptFlag());
        play = t.play;
    }
    std::string text;
    if (play.playMode == PlayMode::Pattern) {
        text = kPatternTemplate;
    } else {
        text = kSongTemplate;
        // Tenths of a percent of the rows before the end; an order position
        // moved past the end by the editor shows the largest value.
        const uint32_t played = play.orderPosition * kRowsPerPattern + play.row;
        const uint32_t total = play.endPosition * kRowsPerPattern;
        const uint32_t tenths = total == 0 ? 0 : std::min<uint32_t>(kMaxTenthsOfPercent, played * 1000 / total);
        const std::string percent = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
        text.replace(kPercentColumn, percent.size(), percent);
    }
    // A play that went on past midnight counts on from the day before; the
    // minutes show their last two digits.
    const uint32_t now = secondsSinceMidnight(t);
    const uint32_t elapsed = (now + kSecondsPerDay - play.startTime % kSecondsPerDay) % kSecondsPerDay;
    putTwoDigits(text, kMinutesColumn, elapsed / 60);
    putTwoDigits(text, kSecondsColumn, elapsed % 60);
    return text;
}

void showPlayStatus(Tracker& t) {
    {
        InterruptsDisabled guard(t.pc.interruptFlag());
        t.editor.orderPosition = t.play.orderPosition;
        t.editor.row = t.play.row;
    }
    drawPatternView(t);
    redrawPatternTable(t);
    showStatus(t, playStatusText(t).c_str());
}

}  // namespace vx
