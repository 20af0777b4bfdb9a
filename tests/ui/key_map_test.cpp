/*
 * Puts the editor into a chosen state, sends one key, and compares focus, row, cursor column,
 * octave, instrument and instrument column with a table of expected states. The other tests check
 * the rules around these keys: the octave message, row keys ignored during play, keys dropped
 * while the left button is down, the edit-mode pointer colour, scrolling when the focus changes,
 * and Escape opening the quit question. The table test reuses one running program and sets all six
 * fields before each key, so each case stands on its own.
 */
#include <gtest/gtest.h>

#include "shell/dialogs.h"
#include "ui_fixture.h"

namespace vx {
namespace {

using namespace test::keys;
using test::RunningVorbix;

constexpr Focus P = Focus::PatternEditor;
constexpr Focus I = Focus::InstrumentEditor;

// The editor position before and after one key.
struct Position {
    Focus focus;
    uint8_t row, column, octave, instrument, instrumentColumn;
    // Defaulted equality compares all six fields, so one EXPECT_EQ checks the whole state.
    bool operator==(const Position&) const = default;
};

// Lets gtest print a failing Position field by field; the uint8_t fields pass through int so they
// print as numbers, not characters.
std::ostream& operator<<(std::ostream& out, const Position& p) {
    return out << "{focus " << int(p.focus) << ", row " << int(p.row) << ", column " << int(p.column) << ", octave "
               << int(p.octave) << ", instrument " << int(p.instrument) << ", instrument column "
               << int(p.instrumentColumn) << "}";
}

struct KeyCase {
    const char* name;
    Position before;
    BiosKey key;
    Position after;
};

// Rows run 0..63, and PgUp and PgDn move 8 with wrap: 60 + 8 wraps to 4 and 3 - 8 wraps to 59. The
// cursor has columns 0..44, and Tab adds 5 modulo 45, so 12 becomes 17 and 43 becomes 3.
// Instruments 0..25 stop at the ends, while instrument columns 0..57 wrap. Shift+Fn sets octave n
// - 1.
const KeyCase kKeyCases[] = {
    // Pattern editor: rows wrap, columns wrap, Tab jumps a track.
    {"Up at row 0", {P, 0, 7, 0, 0, 0}, kUp, {P, 63, 7, 0, 0, 0}},
    {"Down at row 63", {P, 63, 7, 0, 0, 0}, kDown, {P, 0, 7, 0, 0, 0}},
    {"PgDn at row 60", {P, 60, 7, 0, 0, 0}, kPageDown, {P, 4, 7, 0, 0, 0}},
    {"PgUp at row 3", {P, 3, 7, 0, 0, 0}, kPageUp, {P, 59, 7, 0, 0, 0}},
    {"Right at column 44", {P, 5, 44, 0, 0, 0}, kRight, {P, 5, 0, 0, 0, 0}},
    {"Left at column 0", {P, 5, 0, 0, 0, 0}, kLeft, {P, 5, 44, 0, 0, 0}},
    {"Tab from column 43", {P, 5, 43, 0, 0, 0}, kTab, {P, 5, 3, 0, 0, 0}},
    {"Tab from column 12", {P, 5, 12, 0, 0, 0}, kTab, {P, 5, 17, 0, 0, 0}},
    // Instrument editor: the arrows move the instrument and its column, not the row.
    {"Up at instrument 0", {I, 9, 0, 0, 0, 3}, kUp, {I, 9, 0, 0, 0, 3}},
    {"Up at instrument 4", {I, 9, 0, 0, 4, 3}, kUp, {I, 9, 0, 0, 3, 3}},
    {"Down at instrument 25", {I, 9, 0, 0, 25, 3}, kDown, {I, 9, 0, 0, 25, 3}},
    {"Down at instrument 3", {I, 9, 0, 0, 3, 3}, kDown, {I, 9, 0, 0, 4, 3}},
    {"Left at instrument column 0", {I, 9, 0, 0, 0, 0}, kLeft, {I, 9, 0, 0, 0, 57}},
    {"Right at instrument column 57", {I, 9, 0, 0, 0, 57}, kRight, {I, 9, 0, 0, 0, 0}},
    {"PgDn in the instrument editor", {I, 9, 0, 0, 0, 0}, kPageDown, {I, 9, 0, 0, 0, 0}},
    {"Tab in the instrument editor", {I, 9, 12, 0, 0, 0}, kTab, {I, 9, 12, 0, 0, 0}},
    // Octaves, in either focus; Shift+F8 is no octave key.
    {"Shift+F1", {P, 0, 0, 4, 0, 0}, shiftF(1), {P, 0, 0, 0, 0, 0}},
    {"Shift+F7", {I, 0, 0, 0, 0, 0}, shiftF(7), {I, 0, 0, 6, 0, 0}},
    {"Shift+F8", {P, 0, 0, 2, 0, 0}, shiftF(8), {P, 0, 0, 2, 0, 0}},
    // Alt selects an instrument by its letter; the other keys of the range give A.
    {"Alt+A", {P, 0, 0, 0, 7, 0}, alt(0x1E), {P, 0, 0, 0, 0, 0}},
    {"Alt+Z", {P, 0, 0, 0, 7, 0}, alt(0x2C), {P, 0, 0, 0, 25, 0}},
    {"Alt+Q", {I, 0, 0, 0, 7, 0}, alt(0x10), {I, 0, 0, 0, 16, 0}},
    {"Alt+M", {P, 0, 0, 0, 7, 0}, alt(0x32), {P, 0, 0, 0, 12, 0}},
    {"Alt+L", {P, 0, 0, 0, 7, 0}, alt(0x26), {P, 0, 0, 0, 11, 0}},
    {"Alt+[", {P, 0, 0, 0, 7, 0}, alt(0x1A), {P, 0, 0, 0, 0, 0}},
    {"Alt+;", {P, 0, 0, 0, 7, 0}, alt(0x27), {P, 0, 0, 0, 0, 0}},
    // Enter swaps the focus.
    {"Enter in the pattern editor", {P, 2, 3, 0, 4, 5}, kEnter, {I, 2, 3, 0, 4, 5}},
    {"Enter in the instrument editor", {I, 2, 3, 0, 4, 5}, kEnter, {P, 2, 3, 0, 4, 5}},
};

TEST(KeyMap, EachKeyMovesTheEditorAsItsTableSays) {
    RunningVorbix run;
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        Tracker& t = run.t();
        // All six fields are set before each key because the program carries over from the
        // previous case.
        t.shell.focus = c.before.focus;
        t.editor.row = c.before.row;
        t.editor.cursorColumn = c.before.column;
        t.editor.octave = c.before.octave;
        t.editor.currentInstrument = c.before.instrument;
        t.editor.instrumentColumn = c.before.instrumentColumn;
        run.key(c.key);
        ASSERT_FALSE(run.host.finished());
        const Position after{t.shell.focus,
                             t.editor.row,
                             t.editor.cursorColumn,
                             t.editor.octave,
                             t.editor.currentInstrument,
                             t.editor.instrumentColumn};
        EXPECT_EQ(after, c.after);
    }
}

TEST(KeyMap, ShiftF7ShowsTheOctaveOneHigherAndEndsAMarking) {
    RunningVorbix run;
    run.t().block.markStart = 12;
    run.key(shiftF(7));
    // Shift+F7 stores octave 6 but the message says #7, and Shift+F2 stores 1 and says #2; the
    // trailing spaces are part of the expected status text.
    EXPECT_TRUE(test::statusShows(run.vga(), "Turned to octave #7             "));
    EXPECT_EQ(run.t().block.markStart, kNoMark);
    run.key(shiftF(2));
    EXPECT_TRUE(test::statusShows(run.vga(), "Turned to octave #2             "));
}

TEST(KeyMap, RowKeysDoNothingWhileSomethingPlays) {
    RunningVorbix run;
    Tracker& t = run.t();
    // Playing, as far as the keys can tell, with the replay standing at the
    // editor's place so that nothing else moves the row.
    t.editor.row = t.play.row = 20;
    t.play.orderPosition = t.editor.orderPosition;
    t.play.playing = 0xFF;
    for (BiosKey key : {kUp, kDown, kPageUp, kPageDown})
        run.key(key);
    EXPECT_EQ(t.editor.row, 20);
    run.key(kRight);
    // The cursor column starts at 0, so one Right gives 1: only the row keys are held back during
    // play.
    EXPECT_EQ(t.editor.cursorColumn, 1) << "the column still moves";
    t.play.playing = 0;
    run.key(kPageDown);
    // Once play stops, PgDn moves 8 rows again: 20 + 8 = 28.
    EXPECT_EQ(t.editor.row, 28);
}

TEST(KeyMap, ShiftTabTogglesEditModeAndThePointerColour) {
    RunningVorbix run;
    run.key(kShiftTab);
    EXPECT_TRUE(run.t().editor.editMode);
    // Colour 8 is the pointer: red in edit mode, 63,63,63 white outside it.
    EXPECT_EQ(run.vga().dac(8), (DacColour{63, 0, 0}));
    EXPECT_EQ(run.t().screen.targetPalette[8], kPointerRed);
    run.key(kShiftTab);
    EXPECT_FALSE(run.t().editor.editMode);
    EXPECT_EQ(run.vga().dac(8), (DacColour{63, 63, 63}));
}

TEST(KeyMap, EnterScrollsTheWindowToTheEditorThatTakesTheFocus) {
    RunningVorbix run;
    run.moveTo(300, 100);
    // With the pointer at y 100, Enter moves the pointer to 697 and the window to 218 to show the
    // instrument editor; the second Enter brings both back to 0.
    run.key(kEnter, 100);
    EXPECT_EQ(run.t().shell.focus, Focus::InstrumentEditor);
    EXPECT_EQ(run.pc().mouse.peek().y, 697) << "the driver keeps the pointer in its range";
    EXPECT_EQ(run.t().screen.scrollTop, 218);
    run.key(kEnter, 100);
    EXPECT_EQ(run.t().shell.focus, Focus::PatternEditor);
    EXPECT_EQ(run.pc().mouse.peek().y, 0);
    EXPECT_EQ(run.t().screen.scrollTop, 0);
    EXPECT_EQ(run.pc().mouse.peek().x, 300) << "x stays";
}

TEST(KeyMap, EscapeOpensTheQuitQuestionInEitherFocus) {
    for (Focus focus : {P, I}) {
        RunningVorbix run;
        run.t().shell.focus = focus;
        run.key(kEscape);
        ASSERT_FALSE(run.host.finished()) << "the question comes first";
        // 'y' answers the question, and the 1000 gives the program time to end.
        run.key(character('y'), 1000);
        EXPECT_TRUE(run.host.finished());
    }
}

TEST(KeyMap, AKeyPressedWithTheLeftButtonDownIsThrownAway) {
    RunningVorbix run;
    run.press(300, 600);  // the instrument area: no button
    run.key(shiftF(5));
    run.release();
    // Shift+F5 sets octave 4 once the button is up, so octave 0 and an empty buffer show that the
    // key was dropped, not kept for later.
    EXPECT_EQ(run.t().editor.octave, 0);
    EXPECT_EQ(run.pc().keyboard.buffered(), 0u);
    run.key(shiftF(5));
    EXPECT_EQ(run.t().editor.octave, 4);
}

}  // namespace
}  // namespace vx
