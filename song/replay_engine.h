#pragma once

namespace vx {

struct Player;

// One timer interrupt's work: every speed-th tick plays a row on all nine
// channels and moves the play position on; the ticks between run the
// continuous effects. Called only from the timer handler.
void replayTick(Player& p);

}  // namespace vx
