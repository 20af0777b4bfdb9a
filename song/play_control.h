#pragma once
#include <cstdint>

namespace vx {

struct Tracker;

void playSong(Tracker& t);
void playPattern(Tracker& t);
// Puts the system's timer rate and handler back; nothing when not playing.
void stopTimer(Tracker& t);
// Moves the editors to the play position and shows the play status.
void showPlayStatus(Tracker& t);

constexpr uint16_t kSystemTimerDivisor = 65535;

}  // namespace vx
