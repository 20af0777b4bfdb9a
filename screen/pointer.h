#pragma once
#include <cstdint>

namespace vx {

struct Screen;

// The pointer lives alone in plane 3, so it needs no saved background.
void erasePointer(Screen& s);
void drawPointer(Screen& s, uint16_t x, uint16_t y);

}  // namespace vx
