#pragma once
#include "intro/intro_mode.h"
#include "platform/machine.h"

namespace vx::intro {

struct FadeState {
    Palette stored{};   // the palette the fade-out darkens
    Palette fadeIn{};   // rises towards the stored palette, from black
    uint8_t level = 0;  // fade-in steps done, then counted down by the fade-out
    bool exiting = false;
};

// Every component of the fade-in copy one step towards the stored palette.
void fadeInStep(Machine& pc, FadeState& fade);
// Every component of the stored palette one step towards black.
void fadeOutStep(Machine& pc, FadeState& fade);

}  // namespace vx::intro
