#pragma once
#include "platform/keyboard.h"

namespace vx {

struct Tracker;

struct PressResult {
    bool onButton = false;         // the press landed on an enabled button
    bool ranPressCommand = false;  // that button's press command ran
};

// The left button went down at the click position.
PressResult mousePress(Tracker& t);
// A button was held and the left button came up; true when a release command ran.
bool mouseRelease(Tracker& t);
bool buttonHeld(const Tracker& t);
bool pressedButtonHasPressCommand(const Tracker& t);
void runPressedButtonPressCommand(Tracker& t);
void refreshPressedButtonLook(Tracker& t);
void refreshFileListHover(Tracker& t);
// A key of the main screen.
void keyDispatch(Tracker& t, BiosKey key);

}  // namespace vx
