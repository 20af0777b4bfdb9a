// The half-tone buttons: one event raised or lowered, and the cells each
// scope reaches.
#include "block_fixture.h"

namespace vx {
namespace {

using test::BlockTest;
using test::signature;

constexpr uint8_t C = 1, Cs = 2, E = 5, F = 6, A = 10, As = 11, H = 12;

struct Transposition {
    uint8_t note, octave;
    uint8_t upNote, upOctave;
    uint8_t downNote, downOctave;
};

const Transposition kTranspositions[] = {
    {0, 3, 0, 3, 0, 3},   // no note: nothing moves, not even the octave
    {C, 0, Cs, 0, C, 0},  // the lowest note stays down
    {C, 4, Cs, 4, H, 3},   {E, 2, F, 2, 4, 2},  {A, 5, As, 5, 9, 5},
    {As, 5, H, 5, A, 5},   {H, 3, C, 4, As, 3}, {H, 7, H, 7, As, 7},  // the highest note stays up
    {13, 2, 13, 2, 13, 2},                                            // notes past H come only from damaged songs
    {15, 7, 15, 7, 15, 7},
};

// The other fields ride along unchanged, including the fifth instrument bit.
TEST_F(BlockTest, AHalfToneMovesTheNoteAndOctaveAndKeepsTheRest) {
    setScope(PatternScope::Track);
    cursorTo(7, 3);
    for (const Transposition& c : kTranspositions) {
        SCOPED_TRACE(testing::Message() << "note " << int(c.note) << " octave " << int(c.octave));
        const Event original{c.note, c.octave, 26, 9, 99};
        t().song.setEvent(kEdited, 7, 3, original);
        halfToneUp(t());
        EXPECT_EQ(at(7, 3), (Event{c.upNote, c.upOctave, 26, 9, 99}));
        t().song.setEvent(kEdited, 7, 3, original);
        halfToneDown(t());
        EXPECT_EQ(at(7, 3), (Event{c.downNote, c.downOctave, 26, 9, 99}));
    }
}

struct HalfToneScope {
    PatternScope scope;
    int firstRow, lastRow, firstTrack, lastTrack;  // the cells that move
};

const HalfToneScope kHalfToneScopes[] = {
    {PatternScope::Pattern, 0, 63, 0, 8},
    {PatternScope::Track, 0, 63, 6, 6},
    {PatternScope::Block, 20, 31, 6, 6},
};

// Every cell holds D at octave 2; the scope's cells go up, the rest stay.
TEST_F(BlockTest, HalfTonesReachExactlyTheirScope) {
    const Event d{3, 2, 4, 0, 0};
    for (const HalfToneScope& c : kHalfToneScopes) {
        SCOPED_TRACE(test::scopeName(c.scope));
        for (int r = 0; r < kRowsPerPattern; ++r)
            for (int k = 0; k < kTrackCount; ++k)
                t().song.setEvent(kEdited, r, k, d);
        const auto before = allPatterns();
        setScope(c.scope);
        markBlock(31, 20, 6);
        halfToneUp(t());
        for (int r = 0; r < kRowsPerPattern; ++r)
            for (int k = 0; k < kTrackCount; ++k) {
                const bool inside = c.firstRow <= r && r <= c.lastRow && c.firstTrack <= k && k <= c.lastTrack;
                ASSERT_EQ(at(r, k).note, inside ? 4 : 3) << "row " << r << " track " << k;
            }
        expectOnlyPatternChanged(before, kEdited);
    }
}

TEST_F(BlockTest, InPatternAndTrackScopeAHalfToneSaysAllRightAndEndsTheMarking) {
    for (PatternScope scope : {PatternScope::Pattern, PatternScope::Track})
        for (test::Operation op : {halfToneUp, halfToneDown}) {
            SCOPED_TRACE(test::scopeName(scope));
            setScope(scope);
            markBlock(2, 3, 0);
            op(t());
            EXPECT_TRUE(statusShows(test::kAllRight));
            EXPECT_FALSE(markingUnderWay(t()));
        }
}

// In block scope the marking stays, so pressing twice moves the same block
// twice, and the status line keeps the mark message.
TEST_F(BlockTest, TwoHalfTonesInBlockScopeMoveTheSameBlockTwice) {
    setScope(PatternScope::Block);
    markBlock(10, 12, 4);
    halfToneUp(t());
    halfToneUp(t());
    for (int r = 9; r <= 13; ++r) {
        const Event s = signature(r, 4);
        const bool inside = r >= 10 && r <= 12;
        Event expected = s;
        for (int i = 0; inside && i < 2; ++i) {
            if (expected.note < H)
                ++expected.note;
            else if (expected.octave < 7)
                expected = {C, uint8_t(expected.octave + 1), s.instrument, s.command, s.parameter};
        }
        EXPECT_EQ(at(r, 4), expected) << "row " << r;
    }
    EXPECT_TRUE(markingUnderWay(t()));
    EXPECT_TRUE(statusShows(test::markMessage(4, 10, 12).c_str()));

    halfToneDown(t());
    halfToneDown(t());
    for (int r = 10; r <= 12; ++r)
        EXPECT_EQ(at(r, 4), signature(r, 4)) << "row " << r;
}

}  // namespace
}  // namespace vx
