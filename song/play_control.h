#pragma once
#include <cstdint>
#include <string>

namespace vx {

struct Player;

// The replay's side of "Play song", "Play ptn." and "Stop". The commands
// themselves (shell/play_commands.h) stop what plays, end a marking and
// update the screen around these; tools call them directly.

// From row 0 of order position `position` on through the order table,
// wrapping to its start. Play must be stopped.
void startSongPlay(Player& p, uint8_t position);
// The pattern at `position`, over and over. Play must be stopped.
void startPatternPlay(Player& p, uint8_t position);
// Timer back, chip silent, meters to 0. Safe when nothing plays.
void stopReplay(Player& p);

// Programs the PIT to the play rate and installs the replay's timer
// handler; nothing when it is installed already.
void startTimer(Player& p);
// Puts the system's timer rate and handler back; nothing when not playing.
void stopTimer(Player& p);
// The replay's IRQ0 handler: one replay tick, the tick flag, end of interrupt.
void timerHandler(Player& p);
// A new play rate (0 = the timer's slowest) and its divisor, in force from
// the next tick.
void setPlayRate(Player& p, uint8_t rate);
// The PIT divisor for a play rate.
uint16_t timerDivisorFor(uint8_t rate);
// Loads PIT channel 0 with a new count (low byte, high byte, no mode word).
void loadTimerCount(Player& p, uint16_t count);

// The 32-character status line while playing: how far a song has got, and
// the minutes and seconds since play started.
std::string playStatusText(Player& p);
constexpr int kPlayStatusLength = 32;

// Whether a song or a pattern plays, read with the timer held off.
bool somethingPlays(Player& p);

constexpr uint16_t kSystemTimerDivisor = 65535;

}  // namespace vx
