// Cut, copy and paste in the three scopes, on a tracker driven directly.
#include "block_fixture.h"

namespace vx {
namespace {

using test::BlockTest;
using test::signature;

struct CutCase {
    const char* name;
    PatternScope scope;
    int markFromRow, markFromTrack;  // where Space was pressed (block scope)
    int cursorRow, cursorTrack;      // where the cursor is at the cut
    int firstRow, lastRow;           // the rows emptied...
    int firstTrack, lastTrack;       // ...of these tracks
};

const CutCase kCuts[] = {
    {"pattern", PatternScope::Pattern, 0, 0, 20, 4, 0, 63, 0, 8},
    {"track", PatternScope::Track, 0, 0, 20, 4, 0, 63, 4, 4},
    {"last track", PatternScope::Track, 0, 0, 63, 8, 0, 63, 8, 8},
    {"block marked downwards", PatternScope::Block, 10, 0, 15, 0, 10, 15, 0, 0},
    {"block marked upwards", PatternScope::Block, 10, 3, 5, 3, 5, 10, 3, 3},
    {"block follows the cursor's track", PatternScope::Block, 10, 2, 12, 5, 10, 12, 5, 5},
    {"one row at the bottom", PatternScope::Block, 63, 8, 63, 8, 63, 63, 8, 8},
};

// A cut empties exactly its cells and nothing else, and a paste with the
// cursor back on the first of them puts them all back.
TEST_F(BlockTest, CutEmptiesItsScopeAndPasteBringsItBack) {
    for (const CutCase& c : kCuts) {
        SCOPED_TRACE(c.name);
        fillWithSignatures(kEdited);
        t().song.edited = 0;
        const auto before = allPatterns();
        setScope(c.scope);
        if (c.scope == PatternScope::Block)
            markBlock(c.markFromRow, c.markFromTrack, c.cursorRow, c.cursorTrack);
        else
            cursorTo(c.cursorRow, c.cursorTrack);

        cut(t());
        for (int r = 0; r < kRowsPerPattern; ++r)
            for (int k = 0; k < kTrackCount; ++k) {
                const bool inside = c.firstRow <= r && r <= c.lastRow && c.firstTrack <= k && k <= c.lastTrack;
                ASSERT_EQ(at(r, k), inside ? Event{} : signature(r, k)) << "row " << r << " track " << k;
            }
        expectOnlyPatternChanged(before, kEdited);
        EXPECT_TRUE(statusShows(test::kAllRight));
        EXPECT_FALSE(markingUnderWay(t()));
        EXPECT_NE(t().song.edited, 0);

        cursorTo(c.firstRow, c.cursorTrack);
        paste(t());
        EXPECT_EQ(pattern(kEdited), before[kEdited]);
    }
}

TEST_F(BlockTest, ACutPatternMovesToAnotherPositionsPattern) {
    t().song.songLength = 2;
    t().song.orderTable[1] = 9;
    const auto before = allPatterns();
    cut(t());
    t().editor.orderPosition = 1;
    paste(t());
    EXPECT_EQ(pattern(9), before[kEdited]);
    EXPECT_EQ(pattern(kEdited), std::vector<uint8_t>(kPatternBytes, 0));
    for (int p = 0; p < kPatternCount; ++p)
        if (p != 9 && p != kEdited) {
            EXPECT_EQ(pattern(p), before[size_t(p)]) << "pattern " << p;
        }
}

TEST_F(BlockTest, CopyLeavesThePatternAndTheEditedFlagAndEndsTheMarking) {
    for (PatternScope scope : test::kScopes) {
        SCOPED_TRACE(test::scopeName(scope));
        setScope(scope);
        markBlock(3, 9, 1);
        const auto before = allPatterns();
        copy(t());
        expectOnlyPatternChanged(before, -1);
        EXPECT_EQ(t().song.edited, 0);
        EXPECT_FALSE(markingUnderWay(t()));
        EXPECT_TRUE(statusShows(test::kAllRight));
    }
}

// Each scope keeps its own clipboard: copying a track and then a block
// leaves the track where it was, and neither touches the pattern clipboard.
TEST_F(BlockTest, EachScopeHasItsOwnClipboard) {
    setScope(PatternScope::Pattern);
    copy(t());
    setScope(PatternScope::Track);
    cursorTo(0, 1);
    copy(t());
    setScope(PatternScope::Block);
    markBlock(2, 4, 3);
    copy(t());

    clearSongData(t().song);  // a new song leaves the clipboards alone
    t().song.orderTable[0] = kEdited;
    setScope(PatternScope::Track);
    cursorTo(0, 6);
    paste(t());
    setScope(PatternScope::Block);
    cursorTo(40, 0);
    paste(t());
    for (int r = 0; r < kRowsPerPattern; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(at(r, 6), signature(r, 1));
        EXPECT_EQ(at(r, 0), 40 <= r && r <= 42 ? signature(r - 38, 3) : Event{});
    }
    setScope(PatternScope::Pattern);
    paste(t());
    for (int r = 0; r < kRowsPerPattern; ++r)
        for (int k = 0; k < kTrackCount; ++k)
            ASSERT_EQ(at(r, k), signature(r, k));
}

struct BlockPaste {
    int blockFrom, blockTo;  // rows marked and copied, on track 2
    int pasteRow;            // pasted on track 7
    int lastFilled;          // rows pasteRow..lastFilled receive the block
    int cursorAfter;
};

const BlockPaste kBlockPastes[] = {
    {20, 25, 10, 15, 16}, {20, 25, 60, 63, 0},                     // the rest is dropped, not wrapped to the top
    {20, 25, 58, 63, 0},                                           // ends exactly on row 63
    {20, 25, 57, 62, 63}, {30, 30, 63, 63, 0}, {63, 0, 0, 63, 0},  // the whole track, marked upwards
    {63, 0, 1, 63, 0},
};

TEST_F(BlockTest, ABlockPasteFillsFromTheCursorRowDropsWhatFallsPastTheTrackAndMovesTheCursor) {
    setScope(PatternScope::Block);
    for (const BlockPaste& c : kBlockPastes) {
        SCOPED_TRACE(testing::Message() << c.blockFrom << ".." << c.blockTo << " at " << c.pasteRow);
        fillWithSignatures(kEdited);
        markBlock(c.blockFrom, c.blockTo, 2);
        copy(t());
        const auto before = allPatterns();
        cursorTo(c.pasteRow, 7);
        paste(t());
        const int first = std::min(c.blockFrom, c.blockTo);
        for (int r = 0; r < kRowsPerPattern; ++r)
            for (int k = 0; k < kTrackCount; ++k) {
                const bool filled = k == 7 && c.pasteRow <= r && r <= c.lastFilled;
                ASSERT_EQ(at(r, k), filled ? signature(first + r - c.pasteRow, 2) : signature(r, k))
                    << "row " << r << " track " << k;
            }
        expectOnlyPatternChanged(before, kEdited);
        EXPECT_EQ(t().editor.row, c.cursorAfter);
        EXPECT_EQ(t().editor.cursorColumn, 35);
        EXPECT_TRUE(statusShows(test::kAllRight));
    }
}

TEST_F(BlockTest, ABlockPasteNeedsNoMarkingButEndsOne) {
    setScope(PatternScope::Block);
    markBlock(0, 1, 0);
    copy(t());
    markBlock(30, 33, 4);
    cursorTo(50, 4);
    paste(t());
    EXPECT_EQ(at(50, 4), signature(0, 0));
    EXPECT_EQ(at(51, 4), signature(1, 0));
    EXPECT_EQ(at(52, 4), signature(52, 4));
    EXPECT_FALSE(markingUnderWay(t()));
    EXPECT_EQ(t().editor.row, 52);
}

// Block-scope operations that need a marking, and a block paste before any
// block was stored, change nothing but the status line.
TEST_F(BlockTest, BlockScopeWithoutAMarkingOrAStoredBlockOnlySaysMarkABlockFirst) {
    setScope(PatternScope::Block);
    cursorTo(60, 8);
    const auto before = allPatterns();
    for (const test::NamedOperation& op : test::kOperations) {
        SCOPED_TRACE(op.name);
        showStatus(t(), "something else                  ");
        op.run(t());
        EXPECT_TRUE(statusShows(test::kMarkFirst));
        expectOnlyPatternChanged(before, -1);
        EXPECT_EQ(t().song.edited, 0);
        EXPECT_EQ(t().editor.row, 60);
        EXPECT_FALSE(markingUnderWay(t()));
    }
}

struct EditedFlag {
    const char* operation;
    test::Operation run;
    bool sets;
};

const EditedFlag kEditedFlags[] = {
    {"cut", cut, true},
    {"copy", copy, false},
    {"paste", paste, true},
    {"halfToneUp", halfToneUp, true},
    {"halfToneDown", halfToneDown, true},
};

TEST_F(BlockTest, AllButCopySetTheEditedFlagInEveryScope) {
    setScope(PatternScope::Block);
    markBlock(1, 2, 0);
    copy(t());  // a block is stored, so a block paste acts
    for (PatternScope scope : test::kScopes)
        for (const EditedFlag& c : kEditedFlags) {
            SCOPED_TRACE(testing::Message() << test::scopeName(scope) << " " << c.operation);
            setScope(scope);
            markBlock(4, 6, 3);
            t().song.edited = 0;
            c.run(t());
            EXPECT_EQ(t().song.edited != 0, c.sets);
        }
}

TEST_F(BlockTest, WithTheInstrumentEditorInFocusTheButtonsChangeNothingAndShowNothing) {
    setScope(PatternScope::Block);
    markBlock(1, 2, 0);
    copy(t());
    t().shell.focus = Focus::InstrumentEditor;
    for (PatternScope scope : test::kScopes)
        for (const test::NamedOperation& op : test::kOperations) {
            SCOPED_TRACE(testing::Message() << test::scopeName(scope) << " " << op.name);
            setScope(scope);
            markBlock(4, 6, 3);
            const auto before = allPatterns();
            const auto picture = test::picturePlanes(vga());
            op.run(t());
            expectOnlyPatternChanged(before, -1);
            EXPECT_EQ(test::differingBytes(picture, test::picturePlanes(vga())), 0);
            EXPECT_EQ(t().song.edited, 0);
            EXPECT_TRUE(markingUnderWay(t()));
            EXPECT_EQ(t().editor.row, 6);
        }
}

// A damaged order entry points past the 64 patterns: the operations work on
// the pattern the editor shows and never outside the song.
TEST_F(BlockTest, AnOrderEntryPastThePatternsStaysInsideTheSong) {
    t().editor.orderPosition = 127;
    t().song.orderTable[127] = 0xFF;
    const int shown = editedPattern(t());
    ASSERT_LT(shown, kPatternCount);
    const auto before = allPatterns();
    for (PatternScope scope : test::kScopes) {
        setScope(scope);
        markBlock(0, 63, 8);
        for (const test::NamedOperation& op : test::kOperations) {
            op.run(t());
            markBlock(0, 63, 8);
        }
    }
    expectOnlyPatternChanged(before, shown);
}

}  // namespace
}  // namespace vx
