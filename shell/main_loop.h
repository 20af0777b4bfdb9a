#pragma once
#include <cstdint>

namespace vx {

struct Tracker;

// One pass of the main loop: mouse, tick work, follow the replay, button
// repeat, pointer, left press and release, text entry, right Alt and right
// Ctrl, and at most one key.
void mainLoopPass(Tracker& t);

constexpr uint16_t kFastForwardDivisor = 6000;

}  // namespace vx
