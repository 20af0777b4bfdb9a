#pragma once

namespace vx {

struct Tracker;

// Once per observed timer tick: draws the bars of the enabled channels and
// lowers every level.
void drawLevelMeters(Tracker& t);

}  // namespace vx
