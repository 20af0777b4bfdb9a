#pragma once
#include "platform/machine.h"
#include "screen/palette.h"

namespace vx {

// What the screen primitives (drawing, text, the status line, the pointer,
// the video mode) touch: video memory and the VGA through the PC (`pc`, from
// OnMachine) and the screen's own state. The tracker is a Screen among others.
struct Screen : virtual OnMachine {
    explicit Screen(Machine& machine) : OnMachine(machine) {}
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    ScreenState screen;
};

}  // namespace vx
