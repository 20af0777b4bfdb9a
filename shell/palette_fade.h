#pragma once

namespace vx {

struct Tracker;

// 64 steps of the nine faded colours toward the target palette or black,
// pacing every fourth step to the retrace.
void fadeIn(Tracker& t);
void fadeOut(Tracker& t);

}  // namespace vx
