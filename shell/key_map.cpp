// The key map of the main screen: extended keys (character 0) first, then
// the keys every focus shares, then the editors, then Escape.
#include <array>
#include <cstring>

#include "editors/block_operations.h"
#include "editors/instrument_editor.h"
#include "editors/pattern_editor.h"
#include "editors/pattern_table.h"
#include "editors/undo_commands.h"
#include "screen/status_line.h"
#include "shell/dialogs.h"
#include "shell/edit_mode.h"
#include "shell/help_page.h"
#include "shell/input_dispatch.h"
#include "shell/play_commands.h"
#include "shell/quit.h"
#include "shell/tracker.h"
#include "song/play_control.h"

namespace vx {

namespace {

enum class FocusIs : uint8_t { Any, PatternEditor, InstrumentEditor };
// After an entry's action: the pass ends, the walk goes on with the entries
// below, or the key goes to the second table.
enum class Then : uint8_t { EndPass, GoOn, SecondTable };

bool focusMatches(const Tracker& t, FocusIs focus) {
    switch (focus) {
        case FocusIs::PatternEditor:
            return t.shell.focus == Focus::PatternEditor;
        case FocusIs::InstrumentEditor:
            return t.shell.focus == Focus::InstrumentEditor;
        default:
            return true;
    }
}

void markFollows(Tracker& t) {
    if (markingUnderWay(t))
        markFollow(t);
}

constexpr int kRows = kRowsPerPattern;
constexpr int kPageRows = 8;
constexpr int kCursorColumns = 45;
constexpr int kInstrumentColumns = 58;
constexpr uint8_t kLastInstrument = kInstrumentCount - 1;

// --- Extended keys ---------------------------------------------------------

// Alt with the keys of scan codes 10h to 32h: each letter its own instrument
// (A = 0), the other keys of the range instrument A.
constexpr uint8_t kFirstAltScan = 0x10;
constexpr uint8_t kLastAltScan = 0x32;
constexpr std::array<uint8_t, kLastAltScan - kFirstAltScan + 1> kAltInstruments = {
    16, 22, 4, 17, 19, 24, 20, 8,  14, 15,  // Q W E R T Y U I O P
    0,  0,  0, 0,                           // [ ] Enter Ctrl
    0,  18, 3, 5,  6,  7,  9,  10, 11,      // A S D F G H J K L
    0,  0,  0, 0,  0,                       // ; ' ` left Shift backslash
    25, 23, 2, 21, 1,  13, 12,              // Z X C V B N M
};

constexpr uint8_t kShiftF1Scan = 0x54;

void helpKey(Tracker& t, uint8_t) {
    showHelp(t);
}

void altInstrument(Tracker& t, uint8_t scan) {
    t.editor.currentInstrument = kAltInstruments[scan - kFirstAltScan];
    drawInstrumentList(t);
}

void nextPositionKey(Tracker& t, uint8_t) {
    nextPosition(t);
}
void previousPositionKey(Tracker& t, uint8_t) {
    previousPosition(t);
}

void octaveKey(Tracker& t, uint8_t scan) {
    t.editor.octave = static_cast<uint8_t>(scan - kShiftF1Scan);
    char message[sizeof kOctaveMessage];
    std::memcpy(message, kOctaveMessage, sizeof message);
    message[kOctaveDigit] = static_cast<char>('1' + t.editor.octave);
    showStatus(t, message);
    endMarking(t);
}

void editModeKey(Tracker& t, uint8_t) {
    if (t.editor.editMode)
        editModeOff(t);
    else
        editModeOn(t);
}

void instrumentUp(Tracker& t, uint8_t) {
    if (t.editor.currentInstrument > 0) {
        --t.editor.currentInstrument;
        drawInstrumentList(t);
    }
}

void instrumentDown(Tracker& t, uint8_t) {
    if (t.editor.currentInstrument < kLastInstrument) {
        ++t.editor.currentInstrument;
        drawInstrumentList(t);
    }
}

void instrumentColumnRight(Tracker& t, uint8_t) {
    eraseInstrumentCursor(t);
    t.editor.instrumentColumn = static_cast<uint8_t>((t.editor.instrumentColumn + 1) % kInstrumentColumns);
    drawInstrumentCursor(t);
}

void instrumentColumnLeft(Tracker& t, uint8_t) {
    eraseInstrumentCursor(t);
    const int column = t.editor.instrumentColumn;
    t.editor.instrumentColumn = static_cast<uint8_t>(column == 0 ? kInstrumentColumns - 1 : column - 1);
    drawInstrumentCursor(t);
}

// Rows move only while nothing plays: the replay owns the row then.
void moveRow(Tracker& t, int by, bool markFollowsRow) {
    if (somethingPlays(t))
        return;
    t.editor.row = static_cast<uint8_t>((t.editor.row + by + kRows) % kRows);
    if (markFollowsRow)
        markFollows(t);
}

void rowUp(Tracker& t, uint8_t) {
    moveRow(t, -1, true);
}
void rowDown(Tracker& t, uint8_t) {
    moveRow(t, 1, true);
}
void pageUp(Tracker& t, uint8_t) {
    moveRow(t, -kPageRows, false);
}
void pageDown(Tracker& t, uint8_t) {
    moveRow(t, kPageRows, false);
}

void moveCursorColumn(Tracker& t, int by) {
    erasePatternCursor(t);
    t.editor.cursorColumn = static_cast<uint8_t>((t.editor.cursorColumn + by + kCursorColumns) % kCursorColumns);
    drawPatternCursor(t);
    markFollows(t);
}

void cursorRight(Tracker& t, uint8_t) {
    moveCursorColumn(t, 1);
}
void cursorLeft(Tracker& t, uint8_t) {
    moveCursorColumn(t, -1);
}
void patternViewKey(Tracker& t, uint8_t) {
    drawPatternView(t);
}

struct ExtendedKey {
    uint8_t firstScan, lastScan;
    FocusIs focus;
    void (*action)(Tracker& t, uint8_t scan);  // nullptr: nothing
    Then then;
};

// Tested top to bottom; the first entry that fits acts.
constexpr ExtendedKey kExtendedKeys[] = {
    {0x3B, 0x3B, FocusIs::Any, helpKey, Then::EndPass},                          // F1
    {kFirstAltScan, kLastAltScan, FocusIs::Any, altInstrument, Then::EndPass},   // Alt+letter
    {0x74, 0x74, FocusIs::Any, nextPositionKey, Then::GoOn},                     // Ctrl+Right
    {0x73, 0x73, FocusIs::Any, previousPositionKey, Then::GoOn},                 // Ctrl+Left
    {0x54, 0x5A, FocusIs::Any, octaveKey, Then::EndPass},                        // Shift+F1..F7
    {0x0F, 0x0F, FocusIs::Any, editModeKey, Then::EndPass},                      // Shift+Tab
    {0x48, 0x48, FocusIs::InstrumentEditor, instrumentUp, Then::SecondTable},    // Up
    {0x50, 0x50, FocusIs::InstrumentEditor, instrumentDown, Then::SecondTable},  // Down
    {0x4D, 0x4D, FocusIs::InstrumentEditor, instrumentColumnRight, Then::SecondTable},
    {0x4B, 0x4B, FocusIs::InstrumentEditor, instrumentColumnLeft, Then::SecondTable},
    {0x00, 0xFF, FocusIs::InstrumentEditor, nullptr, Then::SecondTable},
    {0x48, 0x48, FocusIs::PatternEditor, rowUp, Then::GoOn},
    {0x50, 0x50, FocusIs::PatternEditor, rowDown, Then::GoOn},
    {0x49, 0x49, FocusIs::PatternEditor, pageUp, Then::GoOn},    // PgUp
    {0x51, 0x51, FocusIs::PatternEditor, pageDown, Then::GoOn},  // PgDn
    {0x4D, 0x4D, FocusIs::PatternEditor, cursorRight, Then::SecondTable},
    {0x4B, 0x4B, FocusIs::PatternEditor, cursorLeft, Then::SecondTable},
    {0x00, 0xFF, FocusIs::PatternEditor, patternViewKey, Then::EndPass},
};

// True when the key goes on to the second table.
bool extendedKey(Tracker& t, uint8_t scan) {
    for (const ExtendedKey& entry : kExtendedKeys) {
        if (scan < entry.firstScan || scan > entry.lastScan || !focusMatches(t, entry.focus))
            continue;
        if (entry.action)
            entry.action(t, scan);
        if (entry.then == Then::GoOn)
            continue;
        return entry.then == Then::SecondTable;
    }
    return true;
}

// --- Keys of every kind ----------------------------------------------------

void spaceKey(Tracker& t) {
    if (!markingUnderWay(t))
        stopPlay(t);
    markKey(t);
}

// The window scrolls to the editor that takes the focus: the mouse is moved
// there, and the next pass follows it.
constexpr uint16_t kScrollTopForInstruments = 189;
constexpr int kBelowTheScreen = 700;

void enterFromInstruments(Tracker& t) {
    eraseInstrumentCursor(t);
    t.shell.focus = Focus::PatternEditor;
    drawPatternCursor(t);
    if (t.screen.scrollTop != 0)
        t.pc.mouse.setPosition(t.shell.mouseX, 0);
}

void enterFromPatterns(Tracker& t) {
    erasePatternCursor(t);
    t.shell.focus = Focus::InstrumentEditor;
    drawInstrumentCursor(t);
    if (t.screen.scrollTop < kScrollTopForInstruments)
        t.pc.mouse.setPosition(t.shell.mouseX, kBelowTheScreen);
}

void tabKey(Tracker& t) {
    moveCursorColumn(t, kPatternView.fieldsPerTrack);
}

struct SharedKey {
    bool byCharacter;  // else by scan code
    uint8_t code;
    FocusIs focus;
    void (*action)(Tracker& t);
    Then then;  // EndPass, or GoOn to the editors
};

constexpr SharedKey kSharedKeys[] = {
    {true, 0x20, FocusIs::PatternEditor, spaceKey, Then::EndPass},                  // Space
    {false, 0x1C, FocusIs::InstrumentEditor, enterFromInstruments, Then::EndPass},  // Enter
    {false, 0x1C, FocusIs::PatternEditor, enterFromPatterns, Then::EndPass},
    {false, 0x0F, FocusIs::PatternEditor, tabKey, Then::GoOn},  // Tab
};

constexpr uint8_t kEscapeScan = 0x01;

// Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo. The BIOS gives Ctrl+Z the same
// word with or without Shift, so Shift is read from the shift flags.
constexpr BiosKey kCtrlZ{0x2C, 0x1A};
constexpr BiosKey kCtrlY{0x15, 0x19};

bool undoKey(Tracker& t, BiosKey key) {
    if (key == kCtrlY) {
        redoCommand(t);
        return true;
    }
    if (key != kCtrlZ)
        return false;
    if (t.pc.keyboard.shiftFlags() & (shift::kLeftShift | shift::kRightShift))
        redoCommand(t);
    else
        undoCommand(t);
    return true;
}

}  // namespace

void keyDispatch(Tracker& t, BiosKey key) {
    if (undoKey(t, key))
        return;
    if (key.character == 0 && !extendedKey(t, key.scan))
        return;
    for (const SharedKey& entry : kSharedKeys) {
        const uint8_t code = entry.byCharacter ? key.character : key.scan;
        if (code != entry.code || !focusMatches(t, entry.focus))
            continue;
        entry.action(t);
        if (entry.then == Then::EndPass)
            return;
        break;
    }
    editorKey(t, key);
    if (key.scan == kEscapeScan)
        quit(t);
}

}  // namespace vx
