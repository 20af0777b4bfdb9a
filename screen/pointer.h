#pragma once
#include <cstdint>

namespace vx {

struct Tracker;

// The pointer lives alone in plane 3, so it needs no saved background.
void erasePointer(Tracker& t);
void drawPointer(Tracker& t, uint16_t x, uint16_t y);

}  // namespace vx
