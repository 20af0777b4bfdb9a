/*
 * Turns left-button presses and releases on the main screen into button commands, and keeps the
 * pressed look and the file-list highlight in step with the pointer. Two compile-time tables,
 * indexed by main-button number, hold the commands: a press command runs when the button goes down
 * (and again from the main loop's auto-repeat), a release command only when the button comes up
 * over the button it went down on. hitTest stores the pressed, held and released indexes in the
 * tracker's input state, and mouseRelease, buttonHeld and the repeat helpers read them back, so a
 * press must pass through hitTest before its release is handled.
 */
#include "shell/input_dispatch.h"

#include <array>

#include "editors/block_operations.h"
#include "editors/pattern_table.h"
#include "files/file_commands.h"
#include "screen/drawing.h"
#include "screen/screen_layout.h"
#include "screen/video_mode.h"
#include "shell/click_regions.h"
#include "shell/dialogs.h"
#include "shell/play_commands.h"
#include "shell/quit.h"
#include "shell/tracker.h"

namespace vx {

namespace {

using Command = void (*)(Tracker&);

// "@ Pattern" -> "@   Track" -> "@   Block" -> "@ Pattern".
void cyclePatternScope(Tracker& t) {
    // Wraps modulo 3: Block (2) + 1 = 3 becomes 0, Pattern; the same number indexes kScopeLabels,
    // so the labels follow enum order.
    const auto next = static_cast<uint8_t>((static_cast<uint8_t>(t.input.scope) + 1) % 3);
    t.input.scope = static_cast<PatternScope>(next);
    Button& button = t.layout.buttons[kButtonScope];
    button.label = kScopeLabels[next];
    drawButton(t, button);
}

// What a main button does when the left button goes down on it (and again
// while it is held), and when it comes up over it.
constexpr std::array<Command, kMainButtonCount> makePressCommands() {
    // Value-initialised, so every button not assigned below holds nullptr, and each caller tests
    // for null before calling.
    std::array<Command, kMainButtonCount> commands{};
    commands[kButtonListUp] = fileListUp;
    commands[kButtonListDown] = fileListDown;
    commands[kButtonOrderUp] = previousPosition;
    commands[kButtonOrderDown] = nextPosition;
    commands[kButtonPatternUp] = patternNumberUp;
    commands[kButtonPatternDown] = patternNumberDown;
    return commands;
}

constexpr std::array<Command, kMainButtonCount> makeReleaseCommands() {
    std::array<Command, kMainButtonCount> commands{};
    commands[kButtonPlaySong] = playSong;
    commands[kButtonPlayPattern] = playPattern;
    commands[kButtonStop] = stopPlay;
    commands[kButtonScope] = cyclePatternScope;
    commands[kButtonCut] = cut;
    commands[kButtonCopy] = copy;
    commands[kButtonPaste] = paste;
    commands[kButtonHalfToneUp] = halfToneUp;
    commands[kButtonHalfToneDown] = halfToneDown;
    commands[kButtonNuke] = nuke;
    commands[kButtonBrowserMode] = switchBrowserMode;
    commands[kButtonSaveInstrument] = saveInstrument;
    commands[kButtonSaveTune] = saveTune;
    commands[kButtonOrderInsert] = insertEntry;
    commands[kButtonOrderDelete] = deleteEntry;
    commands[kButtonSavePacked] = savePacked;
    return commands;
}

// Indexed by the button index hitTest finds in the main list, so a dialog's list must not be used
// with them.
constexpr std::array<Command, kMainButtonCount> kPressCommands = makePressCommands();
constexpr std::array<Command, kMainButtonCount> kReleaseCommands = makeReleaseCommands();

// A button answers on its box and one pixel more to the right and below.
bool contains(const Button& button, int x, int y) {
    const Box& box = button.box;
    // Both ends use <=, so a box at x 20 with width 10 answers for x 20 to 30, eleven pixels.
    return box.x <= x && x <= box.x + box.width && box.y <= y && y <= box.y + box.height;
}

}  // namespace

// Modules <-> instruments: the save buttons that fit the mode, and the file
// name and list position each mode keeps for itself.
void switchBrowserMode(Tracker& t) {
    // The direction is read before the mode flips, and every label and enable state below follows
    // from it.
    const bool toInstruments = t.input.browserMode == BrowserMode::Modules;
    t.input.browserMode = toInstruments ? BrowserMode::Instruments : BrowserMode::Modules;
    MainButtons& buttons = t.layout.buttons;
    buttons[kButtonBrowserMode].label = toInstruments ? kInstrumentsLabel : kModulesLabel;
    // Disabled buttons are skipped by hitTest, so in instrument mode only the instrument save
    // answers, in module mode only the tune and packed saves.
    buttons[kButtonSaveTune].setDisabled(toInstruments);
    buttons[kButtonSavePacked].setDisabled(toInstruments);
    buttons[kButtonSaveInstrument].setDisabled(!toInstruments);
    for (MainButton n : {kButtonSaveInstrument, kButtonSaveTune, kButtonSavePacked})
        drawButton(t, buttons[n]);
    waitRetrace(t);
    drawButton(t, buttons[kButtonBrowserMode]);

    FilenameField& kept = t.input.otherModeFilename;
    // The shown file name and field go into storage and the stored ones come back, so two switches
    // restore the original state.
    std::swap(kept.text, t.fields.filename);
    std::swap(kept.field, t.fields.fields[kFilenameField]);
    drawTextFieldWithoutCursor(t, kFilenameField);
    switchBrowserLists(t);
}

ButtonList currentButtonList(Tracker& t) {
    // An empty list stands for the main buttons.
    return t.input.currentList.empty() ? ButtonList(t.layout.buttons) : t.input.currentList;
}

void setCurrentButtonList(Tracker& t, ButtonList list) {
    t.input.currentList = list;
}

void useMainButtonList(Tracker& t) {
    t.input.currentList = {};
}

int16_t hitTest(Tracker& t, ButtonList list, int x, int y, HitPhase phase) {
    ButtonTracking& tracking = t.input.tracking;
    tracking.hitPhase = phase;
    int16_t found = kNoButton;
    // Linear search: where boxes overlap, including the shared extra edge pixel, the lower index
    // wins.
    for (size_t n = 0; n < list.size(); ++n) {
        if (!list[n].disabled() && contains(list[n], x, y)) {
            found = static_cast<int16_t>(n);
            break;
        }
    }
    if (phase == HitPhase::Press) {
        if (found != kNoButton)
            drawButtonLook(t, list[static_cast<size_t>(found)], ButtonLook::Pressed);
        // A press on no button clears both fields, so a later release finds nothing held.
        tracking.pressedButton = found;
        tracking.heldButton = found;
    } else {
        if (found != kNoButton)
            drawButtonLook(t, list[static_cast<size_t>(found)], ButtonLook::Raised);
        tracking.heldButton = kNoButton;
        // A release command is due only on the button the press found: pressed 5, released over 6
        // gives kNoButton, though 6 is still drawn raised.
        tracking.releasedButton = found != kNoButton && found == tracking.pressedButton ? found : kNoButton;
        tracking.pressedButton = kNoButton;
    }
    return found;
}

PressResult mousePress(Tracker& t) {
    const int x = t.shell.clickX;
    const int y = t.shell.clickY;
    // The top-left corner pixel is a quit button of its own.
    if (x == 0 && y == 0) {
        quit(t);
        return {};
    }
    deactivateTextField(t);
    const int16_t found = hitTest(t, t.layout.buttons, x, y, HitPhase::Press);
    PressResult result;
    result.onButton = found != kNoButton;
    // When a press command runs, clickRegions is skipped; a press on a button without one, or on
    // no button, goes on to the click regions.
    if (result.onButton && kPressCommands[static_cast<size_t>(found)]) {
        kPressCommands[static_cast<size_t>(found)](t);
        result.ranPressCommand = true;
        return result;
    }
    clickRegions(t, x, y);
    return result;
}

bool mouseRelease(Tracker& t) {
    // Always tests the main list; releasedButton, set by this call, decides whether a command
    // runs.
    hitTest(t, t.layout.buttons, t.shell.clickX, t.shell.clickY, HitPhase::Release);
    const int16_t released = t.input.tracking.releasedButton;
    if (released == kNoButton || !kReleaseCommands[static_cast<size_t>(released)])
        return false;
    kReleaseCommands[static_cast<size_t>(released)](t);
    return true;
}

bool buttonHeld(const Tracker& t) {
    return t.input.tracking.heldButton != kNoButton;
}

bool pressedButtonHasPressCommand(const Tracker& t) {
    const int16_t pressed = t.input.tracking.pressedButton;
    // Only while no dialog list is set, since the press table is numbered by main buttons.
    return pressed != kNoButton && t.input.currentList.empty() && kPressCommands[static_cast<size_t>(pressed)];
}

void runPressedButtonPressCommand(Tracker& t) {
    if (pressedButtonHasPressCommand(t))
        kPressCommands[static_cast<size_t>(t.input.tracking.pressedButton)](t);
}

void refreshPressedButtonLook(Tracker& t) {
    const int16_t pressed = t.input.tracking.pressedButton;
    const ButtonList list = currentButtonList(t);
    // The index is checked against the current list before it is used.
    if (pressed == kNoButton || static_cast<size_t>(pressed) >= list.size())
        return;
    const Button& button = list[static_cast<size_t>(pressed)];
    // The button looks pressed while the pointer stays on it and raised once it moves off.
    drawButtonLook(t, button,
                   contains(button, t.shell.mouseX, t.shell.mouseY) ? ButtonLook::Pressed : ButtonLook::Raised);
}

void refreshFileListHover(Tracker& t) {
    const int x = t.shell.mouseX;
    const int y = t.shell.mouseY;
    int8_t row = kNoListRow;
    // The file list's rows under the pointer (its right edge included).
    const FileListLayout& list = kFileList;
    // Integer division picks the row: with top 100 and row height 8, y 117 gives row 2; y above
    // the top or past the last row gives none.
    if (list.x <= x && x <= list.x + list.rowWidth && y >= list.top && (y - list.top) / list.rowHeight < list.rows)
        row = static_cast<int8_t>((y - list.top) / list.rowHeight);
    int8_t& highlighted = t.layout.highlightedListRow;
    // Redraws only when the row changes; the old highlight is erased before the new one is drawn.
    if (row == highlighted)
        return;
    if (highlighted != kNoListRow)
        eraseFileListHighlight(t, highlighted);
    highlighted = row;
    if (row != kNoListRow)
        drawFileListHighlight(t, row);
}

}  // namespace vx
