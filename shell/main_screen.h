#pragma once
// The whole main screen: every element drawn in its order, over the frames of
// the screen layout.

namespace vx {

struct Tracker;

// Sets up the 720-pixel mode with the display blanked and draws the screen.
void initScreen(Tracker& t);
// Draws the complete main screen.
void drawScreen(Tracker& t);

}  // namespace vx
