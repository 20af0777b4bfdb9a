/*
 * Tests for starting, stopping and watching playback. The status line's percentage and elapsed
 * time are checked against a rig clock that never moves. Starting play swaps the system timer
 * handler for the replay's own at the song's rate, and stopping restores the system handler and
 * resets the chip. The timer handler's save/restore must survive nested starts. The editor can
 * follow the play position, and rates convert to 16-bit timer divisors.
 */
#include <gtest/gtest.h>

#include "replay_rig.h"
#include "song/linear_pitch.h"

namespace vx {
namespace {

using test::note;
using test::ReplayRig;
using test::Writes;

// 12 hours as seconds since midnight, which is 43200. A start time is made to look past by
// subtracting the played seconds from this value.
constexpr uint32_t kClockAtStart = 12 * 3600;  // the rig's clock reads 12:00:00 and stands still

struct StatusCase {
    const char* name;
    PlayMode mode;
    uint8_t position;
    uint8_t row;
    uint8_t end;
    uint32_t secondsPlayed;
    const char* text;
};

class PlayStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(PlayStatus, ShowsHowFarAndHowLong) {
    const StatusCase& c = GetParam();
    ReplayRig rig;
    PlayState& play = rig.t.play;
    play.playMode = c.mode;
    play.orderPosition = c.position;
    play.row = c.row;
    play.endPosition = c.end;
    // Adding a whole day before taking the remainder keeps the unsigned sum from wrapping. For
    // example, 83 seconds gives (43200 + 86400 - 83) % 86400 = 43117, which the status text reads
    // as 01:23.
    play.startTime = (kClockAtStart + 86400 - c.secondsPlayed) % 86400;
    EXPECT_EQ(playStatusText(rig.t), c.text);
}

// Song mode shows (position × 64 + row) over (end × 64), truncated to one decimal. For example, 3,
// 32 and 8 give 224 / 512 = 43.75% shown as 43.7, and row 63 of 1 gives 98.4375 shown as 98.4.
// Pattern mode shows no percentage. 754 seconds is 12 minutes 34 seconds, and 101 minutes shows as
// 01.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayStatus,
    testing::Values(StatusCase{"PercentRoundedDown", PlayMode::Song, 3, 32, 8, 83, "Playing song...43.7%       01:23"},
                    StatusCase{"Start", PlayMode::Song, 0, 0, 1, 0, "Playing song...0.0%        00:00"},
                    StatusCase{"LastRow", PlayMode::Song, 0, 63, 1, 59, "Playing song...98.4%       00:59"},
                    StatusCase{"PastTheEndShowsTheLargest", PlayMode::Song, 9, 0, 8, 60,
                               "Playing song...99.9%       01:00"},
                    StatusCase{"Pattern", PlayMode::Pattern, 3, 32, 3, 754, "Playing pattern...         12:34"},
                    StatusCase{"MinutesShowTheirLastTwoDigits", PlayMode::Pattern, 0, 0, 0, 101 * 60 + 7,
                               "Playing pattern...         01:07"}),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

// With the clock at 43200 and the start at 86390, the elapsed time is 43200 - 86390 + 86400 =
// 43210 seconds, so the day boundary must be added back rather than going negative. The time field
// starts at offset 27.
TEST(PlayStatus, CountsOnAcrossMidnight) {
    ReplayRig rig;
    rig.t.play.playMode = PlayMode::Pattern;
    rig.t.play.startTime = 86400 - 10;  // started at 23:59:50, 12 hours and 10 seconds ago
    EXPECT_EQ(playStatusText(rig.t).substr(27), "20:10") << "720 minutes: the last two digits";
}

TEST(PlayControl, PlaySongInstallsTheHandlerAtThePlayRate) {
    ReplayRig rig;
    rig.t.song.songLength = 5;
    rig.startSong(2);
    const PlayState& play = rig.t.play;
    EXPECT_EQ(play.playing, 0xFF);
    EXPECT_EQ(play.playMode, PlayMode::Song);
    EXPECT_EQ(play.orderPosition, 2);
    EXPECT_EQ(play.loopStartPosition, 0);
    EXPECT_EQ(play.endPosition, 5);
    EXPECT_EQ(play.timerDivisor, 23863);
    EXPECT_EQ(play.startTime, kClockAtStart);
    const uint64_t biosTicks = rig.pc().pic.biosTicks();
    // This first tick still ends the interval the system timer had loaded. Only the gaps between
    // the next ticks reflect the new divisor, each about 23863 / 24 samples.
    rig.tick();  // the BIOS's count runs out first
    std::vector<uint64_t> at;
    for (int i = 0; i < 4; ++i) {
        rig.tick();
        at.push_back(rig.pc().audio.position());
    }
    EXPECT_EQ(rig.pc().pic.biosTicks(), biosTicks) << "the system's handler is not called while playing";
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(double(at[i] - at[i - 1]), 23863 / 24.0, 1.0);
    EXPECT_EQ(rig.t.play.tickFlag, 1);
}

// A slide on the running pattern makes the channel state nonzero, so the reset of channel pitch,
// meters and counters is visible. The start position comes from the editor, not from the running
// play.
TEST(PlayControl, PlaySongWhilePatternPlaysStartsAfreshInSongMode) {
    ReplayRig rig;
    rig.t.song.songLength = 4;
    rig.put(0, 0, 0, note(1, 2, 1, 1, 20));
    rig.startPattern(1);
    rig.skip(3);
    ASSERT_NE(rig.t.channels[0].pitchOffset, 0);
    rig.t.meters.level[0][2] = 20;
    rig.t.editor.orderPosition = 3;
    rig.clearWrites();
    playSong(rig.t);
    const Writes& reset = rig.writes();
    ASSERT_GE(reset.size(), 256u) << "the chip was reset";
    EXPECT_EQ(reset.front().reg, 0x02);
    const PlayState& play = rig.t.play;
    EXPECT_EQ(play.playMode, PlayMode::Song);
    EXPECT_EQ(play.orderPosition, 3);
    EXPECT_EQ(play.row, 0);
    EXPECT_EQ(play.loopStartPosition, 0);
    EXPECT_EQ(play.endPosition, 4);
    EXPECT_EQ(play.tickCountdown, 1);
    EXPECT_EQ(rig.t.channels[0].note, 0);
    EXPECT_EQ(rig.t.channels[0].pitchOffset, 0);
    EXPECT_EQ(rig.t.meters.level[0][2], 0);
    // The handler saved this time is the system's, not the replay's own.
    stopPlay(rig.t);
    const uint64_t biosTicks = rig.pc().pic.biosTicks();
    rig.skip(2);
    EXPECT_EQ(rig.pc().pic.biosTicks(), biosTicks + 2);
}

TEST(PlayControl, StopPutsTheSystemTimerBackAndSilencesTheChip) {
    ReplayRig rig;
    rig.put(0, 0, 0, note(1, 2, 1));
    rig.startSong();
    rig.skip(3);
    rig.clearWrites();
    stopPlay(rig.t);
    EXPECT_EQ(rig.t.play.playing, 0);
    EXPECT_EQ(rig.t.play.tickFlag, 0);
    EXPECT_EQ(rig.t.meters.level[0][2], 0);
    const Writes& stop = rig.writes();
    ASSERT_EQ(stop.size(), 1u + 255u + 1u);
    EXPECT_EQ(test::to(stop, 0x43).back().value, 0x3F);
    rig.clearWrites();
    // After stop, the interval already loaded still runs at the play rate. The following one shows
    // the divisor back at 65535.
    rig.tick();  // the replay's last count runs out
    const uint64_t before = rig.pc().audio.position();
    rig.tick();
    EXPECT_NEAR(double(rig.pc().audio.position() - before), 65535 / 24.0, 1.0);
    EXPECT_TRUE(rig.writes().empty()) << "nothing plays";
}

TEST(PlayControl, StopWhenNothingPlaysStillResetsTheChipAndClearsTheMeters) {
    ReplayRig rig;
    rig.t.meters.level[4][4] = 9;
    stopPlay(rig.t);
    EXPECT_EQ(rig.writes().size(), 1u + 255u + 1u);
    EXPECT_EQ(rig.t.meters.level[4][4], 0);
    const uint64_t biosTicks = rig.pc().pic.biosTicks();
    rig.tick();
    EXPECT_EQ(rig.pc().pic.biosTicks(), biosTicks + 1) << "the system's handler is untouched";
}

// The second start must not overwrite the saved handler with the already-installed replay handler.
// Otherwise stopTimer would never give the BIOS its ticks back.
TEST(PlayControl, StartTimerTwiceKeepsTheSavedSystemHandler) {
    ReplayRig rig;
    startTimer(rig.t);
    startTimer(rig.t);
    stopTimer(rig.t);
    const uint64_t biosTicks = rig.pc().pic.biosTicks();
    rig.tick();
    EXPECT_EQ(rig.pc().pic.biosTicks(), biosTicks + 1);
}

TEST(PlayControl, FollowingThePlayMovesTheEditor) {
    ReplayRig rig;
    rig.t.song.songLength = 3;
    rig.t.play.speed = 1;
    rig.startSong(1);
    // At speed 1 each tick plays one row. Five ticks play rows 0 to 4 and leave play at row 5,
    // which showPlayStatus copies into the editor.
    rig.skip(5);
    showPlayStatus(rig.t);
    EXPECT_EQ(rig.t.editor.orderPosition, 1);
    EXPECT_EQ(rig.t.editor.row, 5);
}

struct DivisorCase {
    uint8_t rate;
    uint16_t divisor;
};

class TimerDivisor : public testing::TestWithParam<DivisorCase> {};

// Truncation shows in the cases: 50 Hz gives 23863, not 23864. Rate 0 would divide by zero and
// gets 65535 like the other rates that are too slow.
TEST_P(TimerDivisor, IsTheClockOverTheRateRoundedDown) {
    EXPECT_EQ(timerDivisorFor(GetParam().rate), GetParam().divisor);
}

// Rates below 19 Hz cannot be counted in 16 bits: they get the slowest rate.
INSTANTIATE_TEST_SUITE_P(Rates, TimerDivisor,
                         testing::Values(DivisorCase{0, 65535}, DivisorCase{50, 23863}, DivisorCase{99, 12052},
                                         DivisorCase{32, 37286}, DivisorCase{19, 62798}, DivisorCase{18, 65535},
                                         DivisorCase{1, 65535}));

}  // namespace
}  // namespace vx
