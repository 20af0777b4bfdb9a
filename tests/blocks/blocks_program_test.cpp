// Block operations in the running program: Space and the cursor keys through
// the key map, the scope button and the five block buttons.
#include "block_fixture.h"
#include "editors/editor_fixture.h"

namespace vx {
namespace {

using test::RunningVorbix;
namespace keys = test::keys;

enum MainButton { kPlaySong = 0, kPlayPattern = 1, kScope = 3, kCut = 4, kCopy = 5, kPaste = 6, kUp = 7, kDown = 8 };
constexpr uint8_t kPlaying = 0xFF;

struct MarkStep {
    const char* what;
    std::vector<BiosKey> keys;
    std::string status;
    bool marking;
};

TEST(BlocksInTheProgram, SpaceAndTheCursorKeysMarkABlock) {
    RunningVorbix run;
    Tracker& t = run.t();
    const MarkStep steps[] = {
        {"to row 10", {keys::kPageDown, keys::kDown, keys::kDown}, "", false},
        {"Space", {keys::kSpace}, test::markMessage(0, 10, 10), true},
        {"Down five times",
         {keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown},
         test::markMessage(0, 10, 15),
         true},
        {"PgDn moves the row, not the mark", {keys::kPageDown}, test::markMessage(0, 10, 15), true},
        {"Up follows again", {keys::kUp}, test::markMessage(0, 10, 22), true},
        {"Tab to track 1", {keys::kTab}, test::markMessage(1, 10, 22), true},
        {"Right along to track 5", std::vector<BiosKey>(20, keys::kRight), test::markMessage(5, 10, 22), true},
        {"Space aborts", {keys::kSpace}, test::kAborted, false},
        {"Down after the marking", {keys::kDown}, test::kAborted, false},
    };
    for (const MarkStep& step : steps) {
        SCOPED_TRACE(step.what);
        for (BiosKey k : step.keys)
            run.key(k);
        EXPECT_EQ(markingUnderWay(t), step.marking);
        if (!step.status.empty()) {
            EXPECT_TRUE(test::statusShows(run.vga(), step.status.c_str()));
        }
    }
    EXPECT_EQ(t.editor.row, 23);
}

TEST(BlocksInTheProgram, SpaceStopsPlayBeforeItStartsAMarking) {
    RunningVorbix run;
    Tracker& t = run.t();
    run.clickButton(kPlayPattern);
    run.host.runFor(1000);
    ASSERT_EQ(t.play.playing, kPlaying);
    run.key(keys::kSpace);
    EXPECT_EQ(t.play.playing, 0);
    EXPECT_TRUE(markingUnderWay(t));
    EXPECT_TRUE(test::statusShows(run.vga(), test::markMessage(0, t.editor.row, t.editor.row).c_str()));
}

// Copy a marked block with the buttons, paste it lower down, transpose it:
// the song changes as the buttons say and the pattern view shows it.
TEST(BlocksInTheProgram, TheButtonsCopyPasteAndTransposeABlock) {
    RunningVorbix run;
    Tracker& t = run.t();
    for (int r = 0; r < 3; ++r)
        t.song.setEvent(0, r, 0, Event{uint8_t(1 + r), 3, 2, 0, 0});
    run.clickButton(kScope);
    run.clickButton(kScope);
    ASSERT_EQ(t.input.scope, PatternScope::Block);
    EXPECT_STREQ(t.layout.buttons[kScope].label, "@   Block");

    run.key(keys::kSpace);
    run.key(keys::kDown);
    run.key(keys::kDown);
    run.clickButton(kCopy);
    EXPECT_TRUE(test::statusShows(run.vga(), test::kAllRight));
    EXPECT_EQ(t.song.edited, 0);

    run.key(keys::kPageDown);  // row 10
    run.clickButton(kPaste);
    EXPECT_EQ(t.editor.row, 13);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(t.song.event(0, 10 + r, 0), t.song.event(0, r, 0));
    EXPECT_NE(t.song.edited, 0);

    run.key(keys::kSpace);  // mark rows 13 to 10
    run.key(keys::kUp);
    run.key(keys::kUp);
    run.key(keys::kUp);
    run.clickButton(kUp);
    EXPECT_TRUE(test::statusShows(run.vga(), test::markMessage(0, 13, 10).c_str()));
    EXPECT_EQ(t.song.event(0, 10, 0), (Event{2, 3, 2, 0, 0}));
    EXPECT_EQ(t.song.event(0, 12, 0), (Event{4, 3, 2, 0, 0}));
    EXPECT_EQ(t.song.event(0, 13, 0), Event{});
    EXPECT_EQ(t.song.event(0, 0, 0), (Event{1, 3, 2, 0, 0}));
    // The cursor row (10) is drawn double height in the view: C sharp, octave shown as 4.
    EXPECT_TRUE(test::cellsShow(run.vga(), 366, 5, "C4\xAB", true));
}

// A pattern cut while the pattern plays: play goes on over the empty pattern.
TEST(BlocksInTheProgram, CutWhilePlayingEmptiesThePatternAndPlayGoesOn) {
    RunningVorbix run;
    Tracker& t = run.t();
    for (int r = 0; r < kRowsPerPattern; ++r)
        t.song.setEvent(0, r, r % kTrackCount, Event{1, 4, 1, 0, 0});
    run.clickButton(kPlayPattern);
    run.host.runFor(500);
    run.clickButton(kCut);
    run.host.runFor(500);
    EXPECT_EQ(t.play.playing, kPlaying);
    for (int r = 0; r < kRowsPerPattern; ++r)
        for (int k = 0; k < kTrackCount; ++k)
            ASSERT_EQ(t.song.event(0, r, k), Event{});
}

}  // namespace
}  // namespace vx
