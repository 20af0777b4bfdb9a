#pragma once

namespace vx {

struct Tracker;

// Checks the mouse and the chip, obtains memory, keeps the text screen, sets
// up the screen and fades it in. Ends the program with a message when the
// mouse, the chip or memory is missing.
void startUp(Tracker& t);

}  // namespace vx
