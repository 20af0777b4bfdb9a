/*
 * Tests for the row-by-row replay through the rig, which records the chip writes of each tick. It
 * covers row timing per speed, moving along the order table and wrapping, position jumps and
 * pattern breaks in song and pattern modes, and how notes, instruments and tone portamento reach
 * the chip. It also checks the volume meters, bounds on damaged events and order positions, and
 * parameter memory. Pitches are checked as octave × 344 + note, read back from the A0h/B0h writes.
 */
#include <gtest/gtest.h>

#include "replay_rig.h"

namespace vx {
namespace {

using test::effect;
using test::note;
using test::ReplayRig;
using test::Writes;

// The ticks (counted from play start) on which channel 0 started a note.
std::vector<int> keyOnTicks(const std::vector<Writes>& ticks) {
    // A tick index is collected whenever that tick wrote a key-off to channel 0's B0h register,
    // which marks a note start.
    std::vector<int> out;
    for (size_t i = 0; i < ticks.size(); ++i)
        if (test::retriggered(ticks[i], 0))
            out.push_back(static_cast<int>(i));
    return out;
}

class RowTiming : public testing::TestWithParam<int> {};

TEST_P(RowTiming, FirstRowAtOnceThenEverySpeedTicks) {
    const int speed = GetParam();
    ReplayRig rig;
    rig.t.play.speed = static_cast<uint8_t>(speed);
    for (int row = 0; row < 4; ++row)
        rig.put(0, row, 0, note(1, 2, 1));
    rig.startSong();
    // 3 × speed + 1 ticks include the tick of the fourth row. At speed 3, for example, rows start
    // on ticks 0, 3, 6 and 9.
    EXPECT_EQ(keyOnTicks(rig.run(3 * speed + 1)), (std::vector<int>{0, speed, 2 * speed, 3 * speed}));
}

INSTANTIATE_TEST_SUITE_P(Speeds, RowTiming, testing::Values(1, 3, 6, 31));

TEST(Replay, SpeedOneRunsNoTickEffects) {
    ReplayRig rig;
    rig.t.play.speed = 1;
    rig.put(0, 0, 0, note(1, 2, 1));
    rig.put(0, 1, 0, effect(1, 10));  // slide up 10 on the row only
    rig.put(0, 2, 0, effect(0, 0));
    rig.startSong();
    const auto ticks = rig.run(4);
    // Note 1 in octave 2 is pitch 1 + 688 = 689. The slide on row 1 adds 10 once, on the row tick
    // itself.
    EXPECT_EQ(test::pitchOf(ticks[1], 0), 1 + 2 * 344 + 10);
    EXPECT_EQ(test::pitchOf(ticks[2], 0), 1 + 2 * 344 + 10) << "the row's note step rewrites, no second slide";
}

// A speed of 0 is treated like 1, so a row plays on every tick and the tick countdown cannot hang.
TEST(Replay, ZeroSpeedPlaysARowOnEveryTick) {
    ReplayRig rig;
    rig.t.play.speed = 0;
    rig.put(0, 0, 0, note(1, 2, 1));
    rig.put(0, 1, 0, note(1, 2, 1));
    rig.startSong();
    EXPECT_EQ(keyOnTicks(rig.run(2)), (std::vector<int>{0, 1}));
}

struct PositionCase {
    const char* name;
    PlayMode mode;
    uint8_t songLength;
    uint8_t start;
    uint8_t positionAfterPattern;  // after the 64 rows of the first pattern
};

class PatternEnd : public testing::TestWithParam<PositionCase> {};

TEST_P(PatternEnd, MovesThroughTheOrderTableAndWraps) {
    const PositionCase& c = GetParam();
    ReplayRig rig;
    rig.t.play.speed = 1;
    rig.t.song.songLength = c.songLength;
    for (int i = 0; i < kOrderTableSize; ++i)
        rig.t.song.orderTable[i] = static_cast<uint8_t>(10 + i);  // pattern 10 + i at position i
    // Row 0 of each pattern tells by its octave which pattern played.
    for (int i = 0; i < 5; ++i)
        rig.put(10 + i, 0, 0, note(1, static_cast<uint8_t>(i), 1));
    // After 63 ticks at speed 1, rows 0 to 62 have played. The tick for row 63 advances the
    // position, and the next tick plays row 0 there. That note's octave equals the position index,
    // so the pitch 1 + 344 × position shows which pattern was reached.
    c.mode == PlayMode::Song ? rig.startSong(c.start) : rig.startPattern(c.start);
    rig.skip(63);
    EXPECT_EQ(rig.t.play.row, 63);
    EXPECT_EQ(rig.t.play.orderPosition, c.start);
    rig.tick();  // row 63: the position moves
    EXPECT_EQ(rig.t.play.row, 0);
    EXPECT_EQ(rig.t.play.orderPosition, c.positionAfterPattern);
    const Writes first = rig.tick();
    EXPECT_EQ(test::pitchOf(first, 0), 1 + 344 * c.positionAfterPattern);
}

// In song mode, moving past the last position (songLength − 1) returns to position 0, the loop
// start. In pattern mode the start position repeats.
INSTANTIATE_TEST_SUITE_P(Modes, PatternEnd,
                         testing::Values(PositionCase{"SongGoesOn", PlayMode::Song, 3, 1, 2},
                                         PositionCase{"SongWrapsToEntryZero", PlayMode::Song, 3, 2, 0},
                                         PositionCase{"SongOfLengthOneLoops", PlayMode::Song, 1, 0, 0},
                                         PositionCase{"PatternRepeats", PlayMode::Pattern, 3, 1, 1}),
                         [](const testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

struct JumpCase {
    const char* name;
    PlayMode mode;
    uint8_t start;
    std::vector<std::pair<int, Event>> row0;  // channel, event
    uint8_t position;
    uint8_t row;
};

class Jumps : public testing::TestWithParam<JumpCase> {};

// The order table maps position i to pattern i, so positions and patterns match. The note on
// channel 8, scanned after channels 0 and 1, shows that the jump is taken only once the whole row
// has been processed.
TEST_P(Jumps, TakeEffectAfterTheRow) {
    const JumpCase& c = GetParam();
    ReplayRig rig;
    rig.t.song.songLength = 6;
    for (int i = 0; i < 6; ++i)
        rig.t.song.orderTable[i] = static_cast<uint8_t>(i);
    for (const auto& [channel, event] : c.row0)
        rig.put(c.start, 0, channel, event);
    rig.put(c.start, 0, 8, note(5, 1, 1));  // after the jumps, on the last channel
    c.mode == PlayMode::Song ? rig.startSong(c.start) : rig.startPattern(c.start);
    const Writes row = rig.tick();
    EXPECT_TRUE(test::retriggered(row, 8)) << "the whole row comes from the pattern it started in";
    EXPECT_EQ(rig.t.play.orderPosition, c.position);
    EXPECT_EQ(rig.t.play.row, c.row);
}

// These cases combine the effects. A break on a later channel moves to the position after a jump's
// target (jump 3, then break: position 4). A later jump replaces the position but keeps the row
// chosen by an earlier break. Jump targets at or past the song length, and a break from the last
// position, return to position 0. In pattern mode, a break stays put, a jump below the start plays
// that position, and a jump above it stays on the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, Jumps,
    testing::Values(
        JumpCase{"JumpGoesToRowZero", PlayMode::Song, 1, {{0, effect(5, 4)}}, 4, 0},
        JumpCase{"BreakGoesToTheNextPosition", PlayMode::Song, 1, {{0, effect(6, 70)}}, 2, 6},
        JumpCase{
            "BreakOnHigherChannelFollowsTheJump", PlayMode::Song, 1, {{0, effect(5, 3)}, {1, effect(6, 10)}}, 4, 10},
        JumpCase{"JumpKeepsTheRowOfAnEarlierBreak", PlayMode::Song, 1, {{0, effect(6, 10)}, {1, effect(5, 3)}}, 3, 10},
        JumpCase{"JumpPastTheEndLandsOnTheLoopStart", PlayMode::Song, 1, {{0, effect(5, 99)}}, 0, 0},
        JumpCase{"ImportedJumpPast127", PlayMode::Song, 1, {{0, effect(5, 200)}}, 0, 0},
        JumpCase{"BreakFromTheLastPositionWraps", PlayMode::Song, 5, {{0, effect(6, 2)}}, 0, 2},
        JumpCase{"PatternBreakStaysInThePattern", PlayMode::Pattern, 3, {{0, effect(6, 5)}}, 3, 5},
        JumpCase{"PatternJumpBelowPlaysThere", PlayMode::Pattern, 3, {{0, effect(5, 1)}}, 1, 0},
        JumpCase{"PatternJumpAboveLandsOnIt", PlayMode::Pattern, 3, {{0, effect(5, 4)}}, 3, 0}),
    [](const testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

// Position 3 holds pattern 0, so its row 0 jumps to position 1. That position's 64 rows lead to 2,
// and 64 more lead back to 3. Pattern mode walks upward from the jump target until it reaches the
// start position again.
TEST(Replay, PatternJumpBelowComesBackAfterTheGap) {
    ReplayRig rig;
    rig.t.play.speed = 1;
    rig.t.song.songLength = 6;
    for (int i = 0; i < 6; ++i)
        rig.t.song.orderTable[i] = static_cast<uint8_t>(i);
    rig.t.song.orderTable[3] = 0;
    rig.put(0, 0, 0, effect(5, 1));
    rig.startPattern(3);
    rig.skip(1 + 64);  // the jump row, then position 1
    EXPECT_EQ(rig.t.play.orderPosition, 2);
    rig.skip(64);
    EXPECT_EQ(rig.t.play.orderPosition, 3);
}

// A has volume 0 from the set-volume command on row 0. Row 1 names B without a note. The channel
// takes B's number and volume 63, but no instrument registers (20h) are loaded and no key-off is
// written. Only the two total-level bytes are rebuilt.
TEST(Replay, InstrumentWithoutNoteSetsItForTheLevelUpdateOnly) {
    ReplayRig rig;
    rig.t.song.instrument(2).registers[kMod40] = 0x40;  // other key scale bits than A
    rig.t.song.instrument(2).registers[kCar40] = 0xC0;
    rig.put(0, 0, 0, note(1, 2, 1, 4, 0));  // A at volume 0
    rig.put(0, 1, 0, note(0, 0, 2));        // B, no note
    rig.t.play.speed = 1;
    rig.startSong();
    rig.tick();
    const Writes row = rig.tick();
    EXPECT_EQ(rig.t.channels[0].instrument, 2);
    EXPECT_EQ(rig.t.channels[0].volume, 63);
    EXPECT_TRUE(test::to(row, 0x20).empty()) << "the instrument is not loaded";
    EXPECT_FALSE(test::retriggered(row, 0));
    // B's key scale bits with A's levels (carrier 4, modulator 10), at full volume.
    EXPECT_EQ(test::to(row, 0x43).at(0).value, 0xC0 | 4);
    EXPECT_EQ(test::to(row, 0x40).at(0).value, 0x40 | 10);
}

// With command 8 the new pitch 1 + 3 × 344 = 1033 becomes the portamento target. The octave stays
// at the playing 2 and the key stays on.
TEST(Replay, NoteWithTonePortamentoDoesNotRetrigger) {
    ReplayRig rig;
    rig.put(0, 0, 0, note(1, 2, 1));
    rig.put(0, 1, 0, note(1, 3, 0, 8, 0));
    rig.t.play.speed = 1;
    rig.startSong();
    rig.tick();
    const Writes row = rig.tick();
    EXPECT_FALSE(test::retriggered(row, 0));
    EXPECT_EQ(rig.t.channels[0].octave, 2);
    EXPECT_EQ(rig.t.channels[0].portamentoTarget, 1 + 3 * 344);
}

// Three writes in total: the frequency and key-on pair for channel 3 plus one more. No total-level
// writes appear.
TEST(Replay, NoteWithoutInstrumentSetsOnlyTheFrequencyAndWritesNoLevels) {
    ReplayRig rig;
    rig.put(0, 0, 3, note(1, 2));
    rig.startSong();
    const Writes row = rig.tick();
    EXPECT_EQ(row.size(), 3u);
    EXPECT_TRUE(test::keyedOn(row, 3));
}

struct MeterCase {
    const char* name;
    Event event;
    std::array<uint8_t, 8> before;
    std::array<uint8_t, 8> after;
};

class Meters : public testing::TestWithParam<MeterCase> {};

// The level of the note's octave is set from its volume. Each neighbouring octave gets half of
// that added, capped at 31. For example, full volume sets octave 3 to 31, raises octave 2 from 5
// to 20 and octave 4 from 20 to 35, which is capped to 31.
TEST_P(Meters, ANoteSetsItsOctaveAndSpillsHalfIntoTheNeighbours) {
    const MeterCase& c = GetParam();
    ReplayRig rig;
    rig.put(0, 0, 2, c.event);
    rig.startSong();
    std::copy(c.before.begin(), c.before.end(), rig.t.meters.level[2]);
    rig.tick();
    EXPECT_EQ(std::vector<uint8_t>(rig.t.meters.level[2], rig.t.meters.level[2] + 8),
              std::vector<uint8_t>(c.after.begin(), c.after.end()));
}

// Set-volume 20 shows 10 with neighbours 5, about half of the 0 to 63 volume. Volume 0 still shows
// 1 on its own octave. At the range ends only the one existing neighbour receives the spill.
INSTANTIATE_TEST_SUITE_P(
    Cases, Meters,
    testing::Values(MeterCase{"FullVolume", note(1, 3, 1), {0, 0, 5, 9, 20, 0, 0, 0}, {0, 0, 20, 31, 31, 0, 0, 0}},
                    MeterCase{"SetVolumeCommandCounts", note(1, 3, 1, 4, 20), {}, {0, 0, 5, 10, 5, 0, 0, 0}},
                    MeterCase{"VolumeZeroStillShowsOne", note(1, 3, 1, 4, 0), {}, {0, 0, 0, 1, 0, 0, 0, 0}},
                    MeterCase{"OctaveZeroSpillsUpOnly", note(1, 0, 1), {}, {31, 15, 0, 0, 0, 0, 0, 0}},
                    MeterCase{"OctaveSevenSpillsDownOnly", note(1, 7, 1), {}, {0, 0, 0, 0, 0, 0, 15, 31}},
                    MeterCase{"NoInstrumentYetHasVolumeZero", note(1, 4), {}, {0, 0, 0, 0, 1, 0, 0, 0}}),
    [](const testing::TestParamInfo<MeterCase>& info) { return std::string(info.param.name); });

// Instrument 31 and note 15 are out of range, so channel 0 keeps note 0 and instrument 0 and gets
// no frequency write at all. Channel 1 in the same row still plays normally.
TEST(Replay, DamagedEventsAndOrderEntriesStayInsideTheSong) {
    ReplayRig rig;
    rig.t.song.orderTable[0] = 200;  // no such pattern: played as 200 mod 64
    uint8_t* cell = rig.t.song.eventBytes(200 % 64, 0, 0);
    cell[0] = 0;
    cell[1] = 0xF0;           // instrument 31
    cell[2] = 0xF1 | 3 << 1;  // note 15, octave 3
    rig.put(200 % 64, 0, 1, note(1, 1, 1));
    rig.startSong();
    const Writes row = rig.tick();
    EXPECT_EQ(rig.t.channels[0].note, 0);
    EXPECT_EQ(rig.t.channels[0].instrument, 0);
    EXPECT_TRUE(test::to(row, 0xB0).empty());
    EXPECT_TRUE(test::retriggered(row, 1));
}

// The fallback happens on the row tick itself. The row at the loop start plays on that same tick
// instead of being skipped.
TEST(Replay, OrderPositionMovedPastTheTableFallsBackToTheLoopStart) {
    ReplayRig rig;
    rig.put(0, 0, 0, note(1, 1, 1));
    rig.startSong();
    rig.t.play.orderPosition = 250;  // as a damaged editor position would leave it
    const Writes row = rig.tick();
    EXPECT_TRUE(test::retriggered(row, 0));
    EXPECT_EQ(rig.t.play.orderPosition, 0);
}

// After rows 0 and 1, memory holds 40 from row 0, and row 1's zero leaves it alone. After row 2,
// the current parameter is 7 while memory still shows 40. The current row's parameter is therefore
// not yet in memory.
TEST(Replay, ParameterMemoryKeepsTheLastNonzeroParameterOfAnEarlierRow) {
    ReplayRig rig;
    rig.t.play.speed = 1;
    rig.put(0, 0, 0, effect(4, 40));
    rig.put(0, 1, 0, effect(0, 0));
    rig.put(0, 2, 0, effect(1, 7));
    rig.startSong();
    rig.skip(2);
    EXPECT_EQ(rig.t.channels[0].parameterMemory, 40);
    rig.skip(1);
    EXPECT_EQ(rig.t.channels[0].parameterMemory, 40) << "a zero parameter is not remembered";
    EXPECT_EQ(rig.t.channels[0].parameter, 7);
}

}  // namespace
}  // namespace vx
