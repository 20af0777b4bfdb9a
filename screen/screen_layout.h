#pragma once

namespace vx {

struct Tracker;

// Draws the complete main screen.
void drawScreen(Tracker& t);

}  // namespace vx
