#pragma once
#include <cstdint>

namespace vx {

struct Tracker;

// One pass of the main loop: mouse, tick work, follow the replay, button
// repeat, pointer, left press and release, text entry, right Alt and right
// Ctrl, and at most one key.
void mainLoopPass(Tracker& t);

// Loads PIT channel 0 with a new count (low byte, high byte, no mode word).
void loadTimerCount(Tracker& t, uint16_t count);

constexpr uint16_t kFastForwardDivisor = 6000;

}  // namespace vx
