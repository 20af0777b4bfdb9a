#include "song/play_control.h"

#include <algorithm>
#include <cstring>

#include "platform/interrupts.h"
#include "platform/vga_access.h"
#include "song/chip_access.h"
#include "song/player.h"
#include "song/replay_engine.h"

namespace vx {

namespace {

constexpr uint8_t kPlaying = 0xFF;
constexpr uint8_t kEndOfInterrupt = 0x20;
constexpr uint16_t kInterruptControllerPort = 0x20;
constexpr uint16_t kPitChannel0Port = 0x40;

constexpr char kSongTemplate[] = "Playing song...            00:00";
constexpr char kPatternTemplate[] = "Playing pattern...           :  ";
static_assert(sizeof kSongTemplate - 1 == kPlayStatusLength && sizeof kPatternTemplate - 1 == kPlayStatusLength);
constexpr int kPercentColumn = 15;
constexpr int kMinutesColumn = 27;
constexpr int kSecondsColumn = 30;
constexpr int kMaxTenthsOfPercent = 999;

int fromBcd(uint8_t value) {
    return (value >> 4) * 10 + (value & 15);
}

uint32_t secondsSinceMidnight(Player& p) {
    const RtcTime now = p.pc.dos.readClock();
    return static_cast<uint32_t>(3600 * fromBcd(now.hours) + 60 * fromBcd(now.minutes) + fromBcd(now.seconds));
}

void putTwoDigits(std::string& text, int column, uint32_t value) {
    text[column] = static_cast<char>('0' + value / 10 % 10);
    text[column + 1] = static_cast<char>('0' + value % 10);
}

// The common start of both plays: fresh channel records and the timer at
// the song's rate. Speed and rate stay as they are.
void startPlay(Player& p, PlayMode mode, uint8_t position, uint8_t loopStart, uint8_t end) {
    {
        InterruptsDisabled guard(p.pc.interruptFlag());
        PlayState& play = p.play;
        play.row = 0;
        play.orderPosition = position;
        play.loopStartPosition = loopStart;
        play.endPosition = end;
        play.tickCountdown = 1;
        play.currentEvent = {};
        std::memset(p.channels, 0, sizeof p.channels);
        // Set before the first tick, so the status line never shows the
        // other mode's text.
        play.playMode = mode;
    }
    startTimer(p);
}

}  // namespace

void startSongPlay(Player& p, uint8_t position) {
    // A length past the order table (only a damaged file has one) ends at the table's end.
    const uint8_t end = std::min<uint8_t>(p.song.songLength, kOrderTableSize);
    startPlay(p, PlayMode::Song, position, 0, end);
}

void startPatternPlay(Player& p, uint8_t position) {
    startPlay(p, PlayMode::Pattern, position, position, position);
}

void stopReplay(Player& p) {
    stopTimer(p);
    detectChip(p);
    InterruptsDisabled guard(p.pc.interruptFlag());
    std::memset(p.meters.level, 0, sizeof p.meters.level);
    p.play.tickFlag = 0;
}

uint16_t timerDivisorFor(uint8_t rate) {
    // Rates below 19 Hz would need a divisor past 16 bits; they get the slowest.
    if (rate == 0)
        return kSystemTimerDivisor;
    return static_cast<uint16_t>(std::min<uint32_t>(kSystemTimerDivisor, kPitClockHz / rate));
}

void loadTimerCount(Player& p, uint16_t count) {
    // Both bytes under one lock: the handler's own rate change cannot split them.
    InterruptsDisabled guard(p.pc.interruptFlag());
    p.pc.out(kPitChannel0Port, static_cast<uint8_t>(count));
    p.pc.out(kPitChannel0Port, static_cast<uint8_t>(count >> 8));
}

void startTimer(Player& p) {
    PlayState& play = p.play;
    {
        InterruptsDisabled guard(p.pc.interruptFlag());
        if (play.playing == kPlaying)
            return;
        p.savedTimerVector = p.pc.timerVector();
        play.timerDivisor = timerDivisorFor(play.playRate);
        loadTimerCount(p, play.timerDivisor);
    }
    // The handler goes in at the start of a retrace. The wait runs with
    // interrupts on: holding them off for up to a frame would stall the audio
    // thread, and the system's own handler is harmless meanwhile.
    vga::waitRetrace(p.pc);
    InterruptsDisabled guard(p.pc.interruptFlag());
    p.pc.setTimerVector([&p] { timerHandler(p); });
    play.playing = kPlaying;
    play.startTime = secondsSinceMidnight(p);
}

void stopTimer(Player& p) {
    InterruptsDisabled guard(p.pc.interruptFlag());
    if (p.play.playing == 0)
        return;
    loadTimerCount(p, kSystemTimerDivisor);
    p.pc.setTimerVector(p.savedTimerVector);
    p.play.playing = 0;
}

void timerHandler(Player& p) {
    replayTick(p);
    p.play.tickFlag = 1;
    p.pc.out(kInterruptControllerPort, kEndOfInterrupt);
}

void setPlayRate(Player& p, uint8_t rate) {
    InterruptsDisabled guard(p.pc.interruptFlag());
    p.play.playRate = rate;
    p.play.timerDivisor = timerDivisorFor(rate);
    loadTimerCount(p, p.play.timerDivisor);
}

std::string playStatusText(Player& p) {
    PlayState play;
    {
        InterruptsDisabled guard(p.pc.interruptFlag());
        play = p.play;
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
    const uint32_t now = secondsSinceMidnight(p);
    const uint32_t elapsed = (now + kSecondsPerDay - play.startTime % kSecondsPerDay) % kSecondsPerDay;
    putTwoDigits(text, kMinutesColumn, elapsed / 60);
    putTwoDigits(text, kSecondsColumn, elapsed % 60);
    return text;
}

bool somethingPlays(Player& p) {
    InterruptsDisabled guard(p.pc.interruptFlag());
    return p.play.playing != 0;
}

}  // namespace vx
