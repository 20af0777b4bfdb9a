#pragma once

namespace vx {

struct Tracker;

// Edit mode shows in the pointer's colour: red while on, white while off.
void editModeOn(Tracker& t);
void editModeOff(Tracker& t);

}  // namespace vx
