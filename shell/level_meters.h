#pragma once
#include <cstdint>

namespace vx {

struct Tracker;

// Once per observed timer tick: draws the bars of the enabled channels and
// lowers every level. The replay raises them (song/level_meters.h).
void drawLevelMeters(Tracker& t);

// Every bar to 0 and the meters of the enabled channels erased.
void clearLevelMeters(Tracker& t);

}  // namespace vx
