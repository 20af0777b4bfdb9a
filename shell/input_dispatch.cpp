#include "shell/input_dispatch.h"

#include "shell/quit.h"
#include "shell/tracker.h"

namespace vx {

namespace {
constexpr uint8_t kEscapeScan = 0x01;
}

// There are no buttons, click regions or file list on the screen yet: presses
// and releases find nothing, and of the key map only Escape acts.
PressResult mousePress(Tracker&) { return {}; }
bool mouseRelease(Tracker&) { return false; }
bool buttonHeld(const Tracker&) { return false; }
bool pressedButtonHasPressCommand(const Tracker&) { return false; }
void runPressedButtonPressCommand(Tracker&) {}
void refreshPressedButtonLook(Tracker&) {}
void refreshFileListHover(Tracker&) {}

void keyDispatch(Tracker& t, BiosKey key) {
    if (key.scan == kEscapeScan)
        quit(t);
}

}  // namespace vx
