#pragma once
#include <cstdint>

namespace vx {

struct Tracker;

// Once per observed timer tick: draws the bars of the enabled channels and
// lowers every level.
void drawLevelMeters(Tracker& t);

// A note of `octave` started on a channel: its bar jumps to `level`, the bars
// an octave below and above gain half of it. Runs inside the timer handler.
void raiseLevelMeters(Tracker& t, int channel, int octave, uint8_t level);

// Every bar to 0 and the meters of the enabled channels erased.
void clearLevelMeters(Tracker& t);

}  // namespace vx
