// The editors in the running program: keys through the key map, clicks on
// the pattern-table buttons, and the replay following the table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "ui/ui_fixture.h"

namespace vx {
namespace {

using test::key;
using test::RunningVorbix;
namespace keys = test::keys;

constexpr BiosKey kShiftF3{0x56, 0};
constexpr BiosKey kAltC{0x2E, 0};
constexpr uint8_t kPlaying = 0xFF;

enum MainButton { kPlayPattern = 1, kInsert = 17, kDelete = 18, kNumberUp = 19 };

// The virtual screen down to the end of the pattern view (the instrument
// editor below has pictures of its own), compared with
// tests/editors/golden/<name>.png; VX_UPDATE_GOLDEN=1 writes it instead.
void expectScreenGolden(RunningVorbix& run, const std::string& name) {
    constexpr int kWidth = 720, kDownToThePatternViewsEnd = 480;
    Frame frame;
    run.vga().renderPlanes(frame, kWidth, kDownToThePatternViewsEnd, 0, 90);
    test::expectMatchesGolden(frame, "tests/editors/golden", name);
}

struct Typed {
    const char* what;
    std::vector<BiosKey> keys;
};

// Edit mode on, octave 3 (shown), instrument C; then a melody down track 0
// and an effect on track 1.
const Typed kSession[] = {
    {"set-up", {test::kShiftTabKey, kShiftF3, kAltC}},
    {"melody", {key(0x2C, 'z'), key(0x1F, 's'), key(0x2D, 'x'), key(0x10, 'q'), key(0x17, 'i')}},
    {"to track 1, row 0", {keys::kTab, keys::kUp, keys::kUp, keys::kUp, keys::kUp, keys::kUp}},
    {"note and instrument", {key(0x12, 'e'), keys::kUp, keys::kRight, key(0x30, 'b')}},
    {"command 4", {keys::kUp, keys::kRight, key(0x05, '4')}},
    {"parameter 37", {keys::kUp, keys::kRight, key(0x04, '3'), keys::kUp, keys::kRight, key(0x08, '7')}},
    {"a letter on a digit changes nothing", {key(0x1E, 'a')}},
};

struct StoredEvent {
    int row, track;
    Event event;
};

const StoredEvent kStored[] = {
    {0, 0, {1, 2, 3, 0, 0}},   // Z: C
    {1, 0, {2, 2, 3, 0, 0}},   // S: C#
    {2, 0, {3, 2, 3, 0, 0}},   // X: D
    {3, 0, {1, 3, 3, 0, 0}},   // Q: C an octave up
    {4, 0, {1, 4, 3, 0, 0}},   // I: C two octaves up
    {0, 1, {5, 3, 2, 4, 37}},  // E, then instrument B, command 4, parameter 37
    {5, 0, {}},
    {1, 1, {}},
};

TEST(EditorsInTheProgram, TypingFillsRowsThroughTheKeyMapAndTheScreenShowsIt) {
    RunningVorbix run;
    run.moveTo(700, 8);
    for (const Typed& typed : kSession)
        for (BiosKey k : typed.keys)
            run.key(k);
    Tracker& t = run.t();
    for (const StoredEvent& s : kStored) {
        SCOPED_TRACE(testing::Message() << "row " << s.row << " track " << s.track);
        EXPECT_EQ(t.song.event(0, s.row, s.track), s.event);
    }
    EXPECT_EQ(t.editor.row, 1);
    EXPECT_EQ(t.editor.cursorColumn, 9);
    EXPECT_NE(t.song.edited, 0);
    expectScreenGolden(run, "main_screen_with_notes");
}

// The five lines of the pattern table, at x = 16.
bool tableShows(RunningVorbix& run, int line, const std::string& text) {
    constexpr int kLineY[5] = {14, 27, 44, 70, 83};
    return test::cellsShow(run.vga(), kLineY[line], 2, text, line == 2);
}

TEST(EditorsInTheProgram, ThePatternTableButtonsAndCtrlArrowsEditTheTable) {
    RunningVorbix run;
    Tracker& t = run.t();
    run.clickButton(kNumberUp);
    run.clickButton(kInsert);
    run.key(test::kCtrlRight);
    run.clickButton(kNumberUp);
    EXPECT_EQ(t.song.songLength, 2);
    EXPECT_EQ(t.editor.orderPosition, 1);
    EXPECT_EQ(t.song.orderTable[0], 1);
    EXPECT_EQ(t.song.orderTable[1], 2);
    EXPECT_TRUE(tableShows(run, 1, "000-01"));
    EXPECT_TRUE(tableShows(run, 2, "001-02"));
    EXPECT_TRUE(tableShows(run, 3, std::string(6, '\xFF')));

    run.clickButton(kDelete);
    EXPECT_EQ(t.song.songLength, 1);
    EXPECT_EQ(t.editor.orderPosition, 0);
    EXPECT_TRUE(tableShows(run, 1, std::string(6, '\xFF')));
    EXPECT_TRUE(tableShows(run, 2, "000-01"));
    run.key(test::kCtrlLeft);
    EXPECT_EQ(t.editor.orderPosition, 0);
}

TEST(EditorsInTheProgram, NextPositionWhileAPatternLoopsLoopsTheNextEntrysPattern) {
    RunningVorbix run;
    Tracker& t = run.t();
    t.song.songLength = 2;
    t.song.orderTable[0] = 4;
    t.song.orderTable[1] = 9;
    run.clickButton(kPlayPattern);
    run.host.runFor(500);
    ASSERT_EQ(t.play.playing, kPlaying);
    run.key(test::kCtrlRight);
    // Longer than one pass of a pattern at speed 6 and 50 Hz (7.7 s).
    run.host.runFor(9000);
    EXPECT_EQ(t.play.playing, kPlaying);
    EXPECT_EQ(t.play.orderPosition, 1);
    EXPECT_EQ(t.play.loopStartPosition, 1);
    EXPECT_EQ(t.editor.orderPosition, 1);
    EXPECT_TRUE(tableShows(run, 2, "001-09"));
}

TEST(EditorsInTheProgram, InsertStopsPlayUnlessTheTableIsFull) {
    RunningVorbix run;
    Tracker& t = run.t();
    t.song.songLength = kOrderTableSize;
    run.clickButton(kPlayPattern);
    run.clickButton(kInsert);
    EXPECT_EQ(t.play.playing, kPlaying);
    EXPECT_EQ(t.song.songLength, kOrderTableSize);

    t.song.songLength = 2;
    run.clickButton(kInsert);
    EXPECT_EQ(t.play.playing, 0);
    EXPECT_EQ(t.song.songLength, 3);
    EXPECT_TRUE(test::statusShows(run.vga(), "All right                       "));
}

}  // namespace
}  // namespace vx
