/*
 * Drives the running program with mouse presses, moves and releases through RunningVorbix and
 * checks where each lands. A click in the pattern or instrument area moves that editor's cursor,
 * and a click on a channel meter toggles that channel's bit in the enable mask. A main-screen
 * button runs its command only when released over the button that was pressed. Hovering over the
 * file list lights one row. Table cases either reset the editor state first or toggle back, so no
 * case depends on another. Screen checks read planes 0 to 2 of video memory directly, at 90 bytes
 * per line.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "screen/pictures.h"
#include "shell/dialogs.h"
#include "ui_fixture.h"

namespace vx {
namespace {

using namespace test::keys;
using test::RunningVorbix;

constexpr Focus P = Focus::PatternEditor;
constexpr Focus I = Focus::InstrumentEditor;

// The expected values are absolute, not deltas. For example, "first row below" expects row 11
// because the cursor row starts at 10.
struct ClickCase {
    const char* name;
    int x, y;
    // Before: row 10, column 20, instrument 10, instrument column 5, pattern focus.
    Focus focus;
    uint8_t row, column, instrument, instrumentColumn;
};

// In the pattern area, tracks start at x = 40 and are 72 pixels wide with 8-pixel cells, and each
// track has five cursor columns, so column = 5 × track + field. For "track 3 command", x = 40 +
// 216 + 40 is track 3, cell 5, field 2, which gives 15 + 2 = 17. The blank cell 4 of track 2 still
// selects its instrument field, column 11. x = 708 lies past track 8, which ends at 688, and still
// gives its last column, 44.
const ClickCase kClickCases[] = {
    // Pattern area: the column under the pointer, the row counted from the cursor row.
    {"left of the first track", 12, 366, P, 10, 0, 10, 5},
    {"track 0 note", 56, 366, P, 10, 0, 10, 5},
    {"track 2 instrument", 40 + 2 * 72 + 3 * 8, 366, P, 10, 11, 10, 5},
    {"track 2 blank cell after instrument", 40 + 2 * 72 + 4 * 8, 366, P, 10, 11, 10, 5},
    {"track 3 command", 40 + 3 * 72 + 5 * 8, 366, P, 10, 17, 10, 5},
    {"track 3 ones digit", 40 + 3 * 72 + 7 * 8, 366, P, 10, 19, 10, 5},
    {"x = 680", 680, 366, P, 10, 44, 10, 5},
    {"x = 708", 708, 300, P, 4, 44, 10, 5},
    {"top row line", 100, 278, P, 3, 4, 10, 5},
    {"above the first row", 100, 271, P, 3, 4, 10, 5},
    {"lower half of the cursor row", 100, 377, P, 10, 4, 10, 5},
    {"first row below", 100, 390, P, 11, 4, 10, 5},
    {"last shown row", 100, 462, P, 17, 4, 10, 5},
    // Instrument area: the column map and the instrument counted from the current one.
    {"left edge", 0, 564, I, 10, 20, 10, 0},
    {"name cell 18", 8 * 21, 564, I, 10, 20, 10, 18},
    {"cell 22", 8 * 25, 564, I, 10, 20, 10, 20},
    {"cell 52", 8 * 55, 564, I, 10, 20, 10, 37},
    {"cell 85", 708, 564, I, 10, 20, 10, 57},
    {"first instrument line", 100, 504, I, 10, 20, 5, 9},
    {"above the first line", 100, 490, I, 10, 20, 5, 9},
    {"lower half of the current line", 100, 582, I, 10, 20, 10, 9},
    {"line below the current", 100, 592, I, 10, 20, 11, 9},
    {"bottom of the area", 100, 690, I, 10, 20, 19, 9},
    // The line y = 480 is both: the pattern click runs, then the instrument click.
    {"y = 480", 100, 480, I, 18, 4, 5, 9},
};

// In the instrument area the column comes from a cell map, not a formula: x = 200 gives 20, x =
// 440 gives 37 and x = 708 gives 57. Clicks above the first shown line act like that line, so y =
// 271 matches y = 278 (seven rows up) and y = 490 matches y = 504 (five instruments up). At y =
// 480 both areas react. The pattern click sets row 18 and column 4, then the instrument click sets
// focus, instrument 5 and column 9.
TEST(ClickRegions, APressInThePatternOrInstrumentAreaMovesThatEditor) {
    RunningVorbix run;
    for (const ClickCase& c : kClickCases) {
        SCOPED_TRACE(c.name);
        Tracker& t = run.t();
        t.shell.focus = P;
        t.editor.row = 10;
        t.editor.cursorColumn = 20;
        t.editor.currentInstrument = 10;
        t.editor.instrumentColumn = 5;
        run.click(c.x, c.y);
        // t() dereferences the tracker pointer, which the fixture clears when the program ends, so
        // the checks below need the program still running.
        ASSERT_FALSE(run.host.finished());
        EXPECT_EQ(t.shell.focus, c.focus);
        EXPECT_EQ(t.editor.row, c.row);
        EXPECT_EQ(t.editor.cursorColumn, c.column);
        EXPECT_EQ(t.editor.currentInstrument, c.instrument);
        EXPECT_EQ(t.editor.instrumentColumn, c.instrumentColumn);
    }
}

// Row and instrument are uint8_t, so these checks show clamping instead of wrapping. Row 2 minus 7
// stops at 0 and instrument 1 minus 5 at 0. Row 61 plus 7 stops at 63 and instrument 23 plus 9 at
// 25, the last row and the last instrument.
TEST(ClickRegions, RowsAndInstrumentsStopAtTheirEnds) {
    RunningVorbix run;
    Tracker& t = run.t();
    t.editor.row = 2;
    t.editor.currentInstrument = 1;
    run.click(100, 278);
    EXPECT_EQ(t.editor.row, 0);
    run.click(100, 504);
    EXPECT_EQ(t.editor.currentInstrument, 0);
    t.editor.row = 61;
    t.editor.currentInstrument = 23;
    run.click(100, 462);
    EXPECT_EQ(t.editor.row, 63);
    run.click(100, 690);
    EXPECT_EQ(t.editor.currentInstrument, 25);
}

// Play runs on the order entry the editor shows. The click seven rows up still sets column 44, but
// the row stays at 30, where play also is.
TEST(ClickRegions, APatternClickDuringPlayMovesTheColumnOnly) {
    RunningVorbix run;
    Tracker& t = run.t();
    t.editor.row = t.play.row = 30;
    t.play.orderPosition = t.editor.orderPosition;
    t.play.playing = 0xFF;
    run.click(680, 278);
    EXPECT_EQ(t.editor.cursorColumn, 44);
    EXPECT_EQ(t.editor.row, 30);
    t.play.playing = 0;
}

struct SwitchCase {
    const char* name;
    int x, y;
    int channel;  // -1: no channel switches
};

// Meter n spans x = 40 + 72n to 40 + 72n + 63 and y = 231 to 263. The eight pixels after each
// meter, x = 39, y = 230 and anything right of meter 8 all miss.
const SwitchCase kSwitchCases[] = {
    {"channel 0, left edge", 40, 240, 0},
    {"channel 3", 40 + 3 * 72 + 10, 231, 3},
    {"channel 8, right edge, bottom", 40 + 8 * 72 + 63, 263, 8},
    {"between channels 2 and 3", 40 + 2 * 72 + 64, 240, -1},
    {"between channels 5 and 6", 40 + 5 * 72 + 71, 240, -1},
    {"left of the meters", 39, 240, -1},
    {"above the meters", 100, 230, -1},
    {"right of channel 8", 40 + 9 * 72, 240, -1},
};

// Planes 0..2 of a channel's meter area as the muted picture would leave it.
bool meterAreaShowsMuted(const Vga& vga, int channel) {
    const PlanarPicture& muted = mutedPicture();
    for (int p = 0; p < 3; ++p)
        for (int line = 0; line < 32; ++line)
            for (int b = 0; b < 8; ++b) {
                const size_t at = size_t(232 + line) * 90 + size_t((40 + 72 * channel) / 8 + b);
                if (vga.plane(p)[at] != muted.plane(p)[line * muted.widthBytes + b])
                    return false;
            }
    return true;
}

// The same 64 × 32 pixel box as meterAreaShowsMuted, expected all zero once the channel plays
// again.
bool meterAreaIsBlack(const Vga& vga, int channel) {
    for (int p = 0; p < 3; ++p)
        for (int line = 0; line < 32; ++line)
            for (int b = 0; b < 8; ++b)
                if (vga.plane(p)[size_t(232 + line) * 90 + size_t((40 + 72 * channel) / 8 + b)] != 0)
                    return false;
    return true;
}

TEST(ClickRegions, AMeterClickMutesAndUnmutesItsChannel) {
    RunningVorbix run;
    // A hit clicks twice, to mute and then unmute, so every case starts with all channels enabled.
    // A miss clicks once and must leave the mask unchanged.
    for (const SwitchCase& c : kSwitchCases) {
        SCOPED_TRACE(c.name);
        run.click(c.x, c.y);
        // Only the clicked bit is cleared; channel 3 expects ~(1 << 3) cut to the mask type.
        const ChannelEnableMask expected = c.channel < 0 ? kAllChannelsEnabled : ChannelEnableMask(~(1u << c.channel));
        EXPECT_EQ(run.t().channelEnableMask, expected);
        if (c.channel < 0)
            continue;
        EXPECT_TRUE(meterAreaShowsMuted(run.vga(), c.channel));
        run.click(c.x, c.y);
        EXPECT_EQ(run.t().channelEnableMask, kAllChannelsEnabled);
        EXPECT_TRUE(meterAreaIsBlack(run.vga(), c.channel));
    }
}

// The scope button cycles through three scopes. One release gives Track, two more return to
// Pattern, and the label follows each time.
TEST(Buttons, AReleaseOverThePressedButtonRunsItsCommand) {
    RunningVorbix run;
    run.clickButton(kButtonScope);
    EXPECT_EQ(run.t().input.scope, PatternScope::Track);
    EXPECT_STREQ(run.t().layout.buttons[kButtonScope].label, "@   Track");
    run.clickButton(kButtonScope);
    run.clickButton(kButtonScope);
    EXPECT_EQ(run.t().input.scope, PatternScope::Pattern);
    EXPECT_STREQ(run.t().layout.buttons[kButtonScope].label, "@ Pattern");
}

TEST(Buttons, TheyAnswerOnTheirEdgesAndOnePixelBeyond) {
    // "Stop" is at 201, 171, 88 x 20: it answers on x 201..289, y 171..191.
    struct Point {
        int x, y;
        bool hits;
    };
    // The hits are the box's top-left corner and its far corner at x + width, y + height. The
    // misses lie one pixel left, right and below.
    const Point points[] = {
        {201, 171, true}, {289, 191, true}, {200, 180, false}, {290, 180, false}, {250, 192, false}};
    RunningVorbix run;
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        run.press(p.x, p.y);
        // heldButton is set by the press itself, and every release clears it.
        EXPECT_EQ(run.t().input.tracking.heldButton, p.hits ? int16_t(kButtonStop) : kNoButton);
        run.release();
        EXPECT_EQ(run.t().input.tracking.heldButton, kNoButton);
    }
}

// Whole pictures are compared, so moving off must redraw the raised button byte for byte, and
// moving back must redraw the pressed one exactly.
TEST(Buttons, DraggingOffRunsNoReleaseCommandAndDraggingBackDoes) {
    RunningVorbix run;
    const test::PicturePlanes before = test::picturePlanes(run.vga());
    run.press(30, 210);  // "@ Pattern"
    const test::PicturePlanes pressed = test::picturePlanes(run.vga());
    EXPECT_GT(test::differingBytes(before, pressed), 0) << "drawn pressed";
    run.moveTo(30, 300);
    EXPECT_EQ(test::differingBytes(before, test::picturePlanes(run.vga())), 0) << "raised again off the button";
    run.release();
    // The release away from the button kept Pattern. The second round, released back on the
    // button, advances the scope to Track.
    EXPECT_EQ(run.t().input.scope, PatternScope::Pattern);

    run.press(30, 210);
    run.moveTo(30, 300);
    run.moveTo(40, 205);
    EXPECT_EQ(test::differingBytes(pressed, test::picturePlanes(run.vga())), 0) << "pressed again";
    run.release();
    EXPECT_EQ(run.t().input.scope, PatternScope::Track);
}

// The press is on the scope button and the release on "Play song", so the scope stays and play
// does not start.
TEST(Buttons, ReleasingOverAnotherButtonRunsNeither) {
    RunningVorbix run;
    run.press(30, 210);   // "@ Pattern"
    run.moveTo(30, 180);  // "Play song"
    run.release();
    EXPECT_EQ(run.t().input.scope, PatternScope::Pattern);
    EXPECT_EQ(run.t().play.playing, 0);
}

// Nothing is held, no repeat counting starts and not one byte of the picture changes.
TEST(Buttons, ADisabledButtonIsLikeEmptyScreen) {
    RunningVorbix run;
    ASSERT_TRUE(run.t().layout.buttons[kButtonSaveInstrument].disabled());
    const test::PicturePlanes before = test::picturePlanes(run.vga());
    run.press(350, 90);  // "Save instr."
    EXPECT_EQ(run.t().input.tracking.heldButton, kNoButton);
    EXPECT_EQ(run.t().shell.repeatCounter, 0) << "no button press to repeat";
    EXPECT_EQ(test::differingBytes(before, test::picturePlanes(run.vga())), 0) << "not drawn pressed";
    run.release();
}

// Stop ends either kind of play and shows kAllRightMessage in the status line.
TEST(Buttons, PlaySongAndStop) {
    RunningVorbix run;
    run.clickButton(kButtonPlaySong);
    EXPECT_EQ(run.t().play.playing, 0xFF);
    EXPECT_EQ(run.t().play.playMode, PlayMode::Song);
    run.clickButton(kButtonStop);
    EXPECT_EQ(run.t().play.playing, 0);
    EXPECT_TRUE(test::statusShows(run.vga(), kAllRightMessage));
    run.clickButton(kButtonPlayPattern);
    EXPECT_EQ(run.t().play.playing, 0xFF);
    EXPECT_EQ(run.t().play.playMode, PlayMode::Pattern);
    run.clickButton(kButtonStop);
}

// Each browser mode keeps its own file name. TUNE.VXM, with field length 8, returns with Modules
// mode and PIANO.INS returns with Instruments mode. Instruments mode enables "Save instr." and
// disables both tune saves, and Modules mode does the reverse.
TEST(Buttons, TheBrowserModeSwapsTheSaveButtonsAndKeepsAFileNamePerMode) {
    RunningVorbix run;
    Tracker& t = run.t();
    run.click(440, 34);  // into "Filename:"
    run.type("TUNE.VXM");
    run.key(kEnter);
    ASSERT_STREQ(t.fields.filename, "TUNE.VXM");

    run.clickButton(kButtonBrowserMode);
    EXPECT_EQ(t.input.browserMode, BrowserMode::Instruments);
    EXPECT_STREQ(t.layout.buttons[kButtonBrowserMode].label, "@  Instr.");
    EXPECT_FALSE(t.layout.buttons[kButtonSaveInstrument].disabled());
    EXPECT_TRUE(t.layout.buttons[kButtonSaveTune].disabled());
    EXPECT_TRUE(t.layout.buttons[kButtonSavePacked].disabled());
    EXPECT_STREQ(t.fields.filename, "") << "the instrument mode starts with an empty name";
    EXPECT_EQ(t.fields.fields[kFilenameField].length, 0);
    run.click(440, 34);
    run.type("PIANO.INS");
    run.key(kEnter);

    run.clickButton(kButtonBrowserMode);
    EXPECT_EQ(t.input.browserMode, BrowserMode::Modules);
    EXPECT_STREQ(t.layout.buttons[kButtonBrowserMode].label, "@ Modules");
    EXPECT_TRUE(t.layout.buttons[kButtonSaveInstrument].disabled());
    EXPECT_FALSE(t.layout.buttons[kButtonSaveTune].disabled());
    EXPECT_STREQ(t.fields.filename, "TUNE.VXM");
    EXPECT_EQ(t.fields.fields[kFilenameField].length, 8);
    run.clickButton(kButtonBrowserMode);
    EXPECT_STREQ(t.fields.filename, "PIANO.INS");
}

// The corner click opens the quit question even over an active field. 'n' answers no and leaves
// the field active. The second time, Enter, given 1000 ms, answers yes, and the program ends with
// code 0.
TEST(Buttons, AClickAtTheTopLeftCornerAsksToQuitEvenWithAFieldActive) {
    RunningVorbix run;
    run.click(100, 120);  // into "Songname:"
    ASSERT_EQ(run.t().fields.active, kSongnameField);
    run.click(0, 0);
    ASSERT_FALSE(run.host.finished());
    run.key(character('n'));
    EXPECT_EQ(run.t().fields.active, kSongnameField) << "the field stays active";
    run.click(0, 0);
    run.key(kEnter, 1000);
    EXPECT_TRUE(run.host.finished());
    EXPECT_EQ(run.host.exitCode(), 0);
}

TEST(FileListHover, TheRowUnderThePointerGetsPlaneOne) {
    RunningVorbix run;
    auto rowLit = [&](int row) {
        const size_t at = size_t(54 + 12 * row + 5) * 90 + 432 / 8 + 10;
        return run.vga().plane(1)[at] == 0xFF;
    };
    run.moveTo(500, 54 + 12 * 3 + 2);
    EXPECT_EQ(run.t().layout.highlightedListRow, 3);
    EXPECT_TRUE(rowLit(3));
    run.moveTo(500, 54 + 12 * 7 + 11);
    EXPECT_EQ(run.t().layout.highlightedListRow, 7);
    EXPECT_FALSE(rowLit(3)) << "the old row loses its highlight";
    EXPECT_TRUE(rowLit(7));
    for (auto [x, y] : {std::pair{431, 60}, std::pair{673, 60}, std::pair{500, 53}, std::pair{500, 150}}) {
        run.moveTo(x, y);
        EXPECT_EQ(run.t().layout.highlightedListRow, kNoListRow) << x << ", " << y;
    }
    EXPECT_FALSE(rowLit(7));
}

}  // namespace
}  // namespace vx
