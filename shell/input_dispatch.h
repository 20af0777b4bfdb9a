#pragma once
#include <cstdint>

#include "platform/keyboard.h"
#include "screen/buttons.h"
#include "shell/text_fields.h"

namespace vx {

struct Tracker;

constexpr int16_t kNoButton = -1;

enum class HitPhase : uint8_t { Press = 1, Release = 2 };

// Which button the left button went down on, and whose release is due.
struct ButtonTracking {
    int16_t pressedButton = kNoButton;
    int16_t heldButton = kNoButton;  // kept until the release is handled
    int16_t releasedButton = kNoButton;
    HitPhase hitPhase = HitPhase::Press;
};

// What block operations act on; the label of button 3 says it.
enum class PatternScope : uint8_t { Pattern = 0, Track = 1, Block = 2 };
// Which files the browser lists; the label of button 12 says it.
enum class BrowserMode : uint8_t { Modules = 1, Instruments = 2 };

struct InputState {
    ButtonTracking tracking;
    ButtonList currentList;  // the list of an open dialog; empty = the main list
    PatternScope scope = PatternScope::Pattern;
    BrowserMode browserMode = BrowserMode::Modules;
    FilenameField otherModeFilename;  // the "Filename:" field of the mode not shown
};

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

// The "@ Modules" button: the browser turns to the other mode, with the save
// buttons, file name and list position that mode keeps for itself.
void switchBrowserMode(Tracker& t);

// The first enabled button of the list whose box, edges included, holds the
// point; kNoButton when none. The press phase presses it, the release phase
// raises it and decides whether its release command is due.
int16_t hitTest(Tracker& t, ButtonList list, int x, int y, HitPhase phase);
// The list the hit test and the pressed look work on.
ButtonList currentButtonList(Tracker& t);
void setCurrentButtonList(Tracker& t, ButtonList list);
void useMainButtonList(Tracker& t);

}  // namespace vx
