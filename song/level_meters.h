#pragma once
#include <cstdint>

namespace vx {

struct Player;
struct LevelMeters;

// A note of `octave` started on a channel: its bar jumps to `level`, the bars
// an octave below and above gain half of it. Runs inside the timer handler;
// the main loop draws the bars (shell/level_meters.h).
void raiseLevelMeters(Player& p, int channel, int octave, uint8_t level);

// Once per observed timer tick, after the bars were taken for drawing: every
// level falls by one, faster at the timer's slowest rate.
void lowerLevelMeters(LevelMeters& meters, bool slowestRate);

}  // namespace vx
