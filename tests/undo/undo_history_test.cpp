// The undo history on its own: what it keeps, what it gives back, and its bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editors/undo_history.h"
#include "song/song.h"
#include "undo/song_image.h"

namespace vx {
namespace {

// Pattern memory is attached, the song cleared and default instruments set before history.reset,
// so the history's first state is this song.
struct HistorySong {
    HistorySong() {
        memory.attachTo(song);
        clearSongData(song);
        resetInstruments(song);
        history.reset(song);
    }
    // A change in pattern p at row 0, track 0, different each time.
    void changePattern(int p, uint8_t value) { song.patterns[p][0] = value; }
    // Names the next recording, then records it. The result is false when the song still equals
    // the history's copy.
    bool record(const char* label, uint32_t key = 0, UndoView view = {}) {
        history.name(label, key);
        return history.record(song, view);
    }

    PatternMemory memory;
    Song song{};
    UndoHistory history;
};

TEST(UndoHistory, NothingChangedRecordsNothing) {
    HistorySong h;
    EXPECT_FALSE(h.record("note"));
    EXPECT_FALSE(h.history.canUndo());
}

// Each change runs on a fresh song and covers one piece that songImage gathers. The view passed
// with the recording comes back unchanged from undo.
TEST(UndoHistory, EachPieceOfTheSongIsTakenBackAndDoneAgain) {
    struct Change {
        const char* what;
        void (*apply)(Song&);
    };
    const Change changes[] = {
        {"name", [](Song& s) { std::strcpy(s.name, "Sunrise"); }},
        {"author", [](Song& s) { std::strcpy(s.author, "Me"); }},
        {"an instrument", [](Song& s) { s.instruments[25].registers[kC0] = 0x0E; }},
        {"the length", [](Song& s) { s.songLength = 9; }},
        {"the order table", [](Song& s) { s.orderTable[127] = 63; }},
        {"the last pattern", [](Song& s) { s.patterns[63][kPatternBytes - 1] = 0x41; }},
        {"several at once",
         [](Song& s) {
             s.patterns[0][5] = 1;
             s.patterns[40][6] = 2;
             s.instruments[0].name[0] = 'X';
             s.orderTable[0] = 40;
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        HistorySong h;
        const auto before = test::songImage(h.song);
        change.apply(h.song);
        const auto after = test::songImage(h.song);
        ASSERT_TRUE(h.record(change.what, 0, {3, 4, 5, 1, 6, 7}));
        const UndoHistory::Taken undone = h.history.undo(h.song);
        EXPECT_EQ(test::songImage(h.song), before);
        EXPECT_STREQ(undone.label, change.what);
        EXPECT_EQ(undone.view, (UndoView{3, 4, 5, 1, 6, 7}));
        EXPECT_FALSE(h.record("nothing")) << "the history's copy follows the undo";
        h.history.redo(h.song);
        EXPECT_EQ(test::songImage(h.song), after);
        // Undo after a redo must reach the same state as the first undo.
        h.history.undo(h.song);
        EXPECT_EQ(test::songImage(h.song), before) << "a second undo of the same step";
    }
}

// states[i] is the song after step i. Three undos reach state 2. The change made there replaces
// steps 3 to 5, leaving two old steps and the new one.
TEST(UndoHistory, StepsAreUndoneInReverseOrderAndANewChangeDropsTheRedoSteps) {
    HistorySong h;
    std::vector<std::vector<uint8_t>> states{test::songImage(h.song)};
    for (uint8_t i = 1; i <= 5; ++i) {
        h.changePattern(i, i);
        h.record("note");
        states.push_back(test::songImage(h.song));
    }
    for (int i = 4; i >= 2; --i) {
        h.history.undo(h.song);
        EXPECT_EQ(test::songImage(h.song), states[size_t(i)]);
    }
    h.changePattern(9, 9);  // on top of state 2
    ASSERT_TRUE(h.record("note"));
    EXPECT_FALSE(h.history.canRedo());
    EXPECT_EQ(h.history.stepCount(), 3u);
    h.history.undo(h.song);
    EXPECT_EQ(test::songImage(h.song), states[2]);
}

TEST(UndoHistory, TheSavedStateIsKnownAgainAfterUndoAndRedo) {
    HistorySong h;
    EXPECT_TRUE(h.history.atSavedState()) << "a new history starts saved";
    h.changePattern(0, 1);
    h.record("a");
    EXPECT_FALSE(h.history.atSavedState());
    h.history.markSaved();
    h.changePattern(0, 2);
    h.record("b");
    EXPECT_FALSE(h.history.atSavedState());
    h.history.undo(h.song);
    EXPECT_TRUE(h.history.atSavedState());
    h.history.undo(h.song);
    EXPECT_FALSE(h.history.atSavedState());
    h.history.redo(h.song);
    EXPECT_TRUE(h.history.atSavedState());

    // Undo past the save, then change something else: the saved state can no
    // longer be reached.
    h.history.undo(h.song);
    // The undo above went back before step a. Step c replaces both a and b, so neither undo nor
    // redo reaches the saved state.
    h.changePattern(1, 7);
    h.record("c");
    EXPECT_FALSE(h.history.atSavedState());
    h.history.undo(h.song);
    EXPECT_FALSE(h.history.atSavedState());
}

// Recordings with the same label and key merge into the top step, whatever piece changed; key 0
// never merges. The key-7 recordings form step 1. Key 8 "song name" and key 8 "author" are steps 2
// and 3, and the two unkeyed notes are steps 4 and 5.
TEST(UndoHistory, ChangesWithTheSameLabelAndKeyBecomeOneStep) {
    HistorySong h;
    const auto before = test::songImage(h.song);
    std::strcpy(h.song.name, "a");
    h.record("song name", 7);
    std::strcpy(h.song.name, "ab");
    h.record("song name", 7);
    std::strcpy(h.song.author, "c");  // another piece, same label and key
    h.record("song name", 7);
    EXPECT_EQ(h.history.stepCount(), 1u);
    std::strcpy(h.song.name, "abd");
    h.record("song name", 8);  // another activation of the field
    std::strcpy(h.song.name, "abde");
    h.record("author", 8);
    h.changePattern(0, 1);
    h.record("note");
    h.changePattern(0, 2);
    h.record("note");  // no key: never merged
    EXPECT_EQ(h.history.stepCount(), 5u);
    for (int i = 0; i < 5; ++i)
        h.history.undo(h.song);
    EXPECT_EQ(test::songImage(h.song), before);
}

// Undo then redo, or markSaved, closes the top step. The next recording with the same label and
// key starts a new one, giving 2 and then 3 steps.
TEST(UndoHistory, NothingMergesIntoAStepThatWasUndoneAndRedoneOrSaved) {
    HistorySong h;
    std::strcpy(h.song.name, "a");
    h.record("song name", 1);
    h.history.undo(h.song);
    h.history.redo(h.song);
    std::strcpy(h.song.name, "ab");
    h.record("song name", 1);
    EXPECT_EQ(h.history.stepCount(), 2u);
    h.history.markSaved();
    std::strcpy(h.song.name, "abc");
    h.record("song name", 1);
    EXPECT_EQ(h.history.stepCount(), 3u);
}

// A name goes with the next record call even when that call records nothing, so the later change
// carries kUnnamedChange.
TEST(UndoHistory, AChangeThatNobodyNamedIsStillRecorded) {
    HistorySong h;
    h.history.name("named too early");
    EXPECT_FALSE(h.history.record(h.song, {}));  // the name goes with this recording
    h.changePattern(3, 3);
    ASSERT_TRUE(h.history.record(h.song, {}));
    EXPECT_STREQ(h.history.undo(h.song).label, kUnnamedChange);
}

TEST(UndoHistory, ManySmallStepsAreBoundedByCountAndTheNewestStay) {
    HistorySong h;
    // Step i sets one byte of its own (no two steps share one) from 0 to 1.
    auto byteOf = [&](size_t i) -> uint8_t& { return h.song.patterns[i % kPatternCount][i % kPatternBytes]; };
    const size_t total = UndoHistory::kMaxSteps + 100;
    for (size_t i = 1; i <= total; ++i) {
        byteOf(i) = 1;
        h.record("note");
    }
    EXPECT_EQ(h.history.stepCount(), UndoHistory::kMaxSteps);
    size_t undone = 0;
    while (h.history.canUndo()) {
        h.history.undo(h.song);
        // Undo number n takes back step total − n + 1. On the last undo, step − 1 is step 100,
        // which was dropped from the history, so its byte keeps its 1.
        const size_t step = total - undone++;
        ASSERT_EQ(byteOf(step), 0) << "step " << step;
        ASSERT_EQ(byteOf(step - 1), 1) << "step " << step - 1;
    }
    EXPECT_EQ(undone, UndoHistory::kMaxSteps);
}

// Every step holds a change to all patterns. kMaxBytes, checked after each recording, keeps the
// count below 320 while at least 256 steps stay.
TEST(UndoHistory, StepsThatChangeEveryPatternAreBoundedByBytesAndAtLeast256Stay) {
    HistorySong h;
    const auto first = test::songImage(h.song);
    for (int i = 1; i <= 320; ++i) {
        for (int p = 0; p < kPatternCount; ++p)
            h.changePattern(p, uint8_t(i));
        h.record("nuke song");
        ASSERT_LE(h.history.bytesHeld(), UndoHistory::kMaxBytes);
    }
    EXPECT_LT(h.history.stepCount(), 320u);
    EXPECT_GE(h.history.stepCount(), 256u);
    const size_t kept = h.history.stepCount();
    for (size_t i = 0; i < kept; ++i)
        h.history.undo(h.song);
    // After all kept steps are undone, the bytes hold the value of step 320 − kept, the newest
    // dropped step. With 300 kept they would read 20.
    EXPECT_EQ(h.song.patterns[10][0], uint8_t(320 - kept));
    EXPECT_FALSE(h.history.atSavedState()) << "the saved state fell off the end";
    EXPECT_NE(test::songImage(h.song), first);
}

}  // namespace
}  // namespace vx
