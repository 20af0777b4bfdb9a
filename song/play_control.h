#pragma once
#include <cstdint>
#include <string>

namespace vx {

struct Tracker;

// "Play song": from row 0 of the editor's order position on through the
// order table, wrapping to its start.
void playSong(Tracker& t);
// "Play ptn.": the pattern at the editor's order position, over and over.
void playPattern(Tracker& t);
// "Stop": timer back, chip silent, meters cleared. Safe when nothing plays.
void stopPlay(Tracker& t);

// Programs the PIT to the play rate and installs the replay's timer
// handler; nothing when it is installed already.
void startTimer(Tracker& t);
// Puts the system's timer rate and handler back; nothing when not playing.
void stopTimer(Tracker& t);
// The replay's IRQ0 handler: one replay tick, the tick flag, end of interrupt.
void timerHandler(Tracker& t);
// A new play rate (0 = the timer's slowest) and its divisor, in force from
// the next tick.
void setPlayRate(Tracker& t, uint8_t rate);
// The PIT divisor for a play rate.
uint16_t timerDivisorFor(uint8_t rate);

// Moves the editors to the play position and shows the play status.
void showPlayStatus(Tracker& t);
// The 32-character status line while playing: how far a song has got, and
// the minutes and seconds since play started.
std::string playStatusText(Tracker& t);

constexpr uint16_t kSystemTimerDivisor = 65535;

}  // namespace vx
