// Marking a block with Space, on a tracker driven directly.
#include "block_fixture.h"

namespace vx {
namespace {

using test::BlockTest;

TEST_F(BlockTest, SpaceMarksFromTheCursorRowAndAgainAborts) {
    cursorTo(10, 0);
    markKey(t());
    EXPECT_TRUE(markingUnderWay(t()));
    EXPECT_TRUE(statusShows(test::markMessage(0, 10, 10).c_str()));
    for (int row = 11; row <= 15; ++row) {
        cursorTo(row, 0);
        markFollow(t());
    }
    EXPECT_TRUE(statusShows(test::markMessage(0, 10, 15).c_str()));
    markKey(t());
    EXPECT_FALSE(markingUnderWay(t()));
    EXPECT_TRUE(statusShows(test::kAborted));
}

struct Follow {
    int row, track;  // the cursor moves here
    int start, end;  // the mark after it follows
};

// The mark's end follows the row, the message the cursor's track; the start
// stays where Space was pressed.
const Follow kFollows[] = {
    {5, 2, 10, 5},
    {0, 2, 10, 0},
    {0, 5, 10, 0},
    {63, 8, 10, 63},
};

TEST_F(BlockTest, TheMarkFollowsTheCursorRowAndTheMessageItsTrack) {
    cursorTo(10, 2);
    markKey(t());
    for (const Follow& f : kFollows) {
        SCOPED_TRACE(testing::Message() << f.row << "," << f.track);
        cursorTo(f.row, f.track);
        markFollow(t());
        EXPECT_EQ(t().block.markStart, f.start);
        EXPECT_EQ(t().block.markEnd, f.end);
        EXPECT_TRUE(statusShows(test::markMessage(f.track, f.start, f.end).c_str()));
    }
}

TEST_F(BlockTest, WithoutAMarkingTheMarkFollowsNothing) {
    showStatus(t(), test::kAllRight);
    cursorTo(20, 3);
    markFollow(t());
    EXPECT_FALSE(markingUnderWay(t()));
    EXPECT_TRUE(statusShows(test::kAllRight));
}

}  // namespace
}  // namespace vx
