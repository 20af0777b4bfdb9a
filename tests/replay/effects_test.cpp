/*
 * Checks effect commands by playing short songs on a ReplayRig tick by tick. put places an event
 * at the row and channel given by its second and third arguments, and startSong starts play. tick
 * returns one tick's register writes, run collects several ticks and skip drops them. At speed 6 a
 * row takes six ticks, and some tests set speed 1 or 3 to shorten rows. Pitches are read from
 * channel 0's frequency writes, levels from its cells' 40h and 43h writes, and timing from the
 * emulated audio position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "replay_rig.h"
#include "song/linear_pitch.h"

namespace vx {
namespace {

using test::effect;
using test::note;
using test::ReplayRig;
using test::Writes;

// The pitch channel 0 was left at by each tick; -1 where it wrote none.
std::vector<int> pitches(const std::vector<Writes>& ticks) {
    // -1 marks a tick with no frequency write on channel 0, so "the effect did nothing" can be
    // told apart from "it wrote the same pitch".
    std::vector<int> out;
    for (const Writes& w : ticks)
        out.push_back(test::pitchOf(w, 0));
    return out;
}

struct ArpeggioCase {
    const char* name;
    uint8_t note;
    uint8_t octave;
    uint8_t parameter;
    std::vector<int> ticks;  // pitches of the five ticks after the row, at speed 6
};

class Arpeggio : public testing::TestWithParam<ArpeggioCase> {};

// The row tick itself is dropped, so the five checked ticks are the ones on which the arpeggio
// runs.
TEST_P(Arpeggio, CyclesNoteThenXThenYOnTheTicks) {
    const ArpeggioCase& c = GetParam();
    ReplayRig rig;
    rig.put(0, 0, 0, note(c.note, c.octave, 1, 0, c.parameter));
    rig.startSong();
    rig.tick();
    EXPECT_EQ(pitches(rig.run(5)), c.ticks);
}

// These are C, G and E of octave 2. With parameter 47 the cycle adds 4, then 7, semitones to C.
const int kC2 = linearPitch(1, 2);
const int kG2 = linearPitch(8, 2);
const int kE2 = linearPitch(5, 2);

// Parameter 5 adds nothing on the x tick and 5 semitones on the y tick (note 6). Parameter 20 on
// H3 reaches D of octave 4, while on H7 every tick stays at the top pitch 2713.
INSTANTIATE_TEST_SUITE_P(Cases, Arpeggio,
                         testing::Values(ArpeggioCase{"ZeroDoesNothing", 1, 2, 0, {-1, -1, -1, -1, -1}},
                                         ArpeggioCase{"OnlyY", 1, 2, 5, {kC2, kC2, linearPitch(6, 2), kC2, kC2}},
                                         ArpeggioCase{"Major", 1, 2, 47, {kC2, kE2, kG2, kC2, kE2}},
                                         // bit 7 of an imported parameter is ignored
                                         ArpeggioCase{"HighBitIgnored", 1, 2, 128 + 47, {kC2, kE2, kG2, kC2, kE2}},
                                         ArpeggioCase{"HIntoTheNextOctave",
                                                      12,
                                                      3,
                                                      20,
                                                      {linearPitch(12, 3), linearPitch(2, 4), linearPitch(12, 3),
                                                       linearPitch(12, 3), linearPitch(2, 4)}},
                                         ArpeggioCase{"TopOctaveStaysOnH", 12, 7, 20, {2713, 2713, 2713, 2713, 2713}}),
                         [](const testing::TestParamInfo<ArpeggioCase>& info) { return std::string(info.param.name); });

// At speed 3 a row has ticks 0 to 2, so the cycle only reaches C, C, E before row 1 restarts it,
// and G never sounds.
TEST(Effects, ArpeggioRestartsItsCycleOnEachRow) {
    ReplayRig rig;
    rig.t.play.speed = 3;
    rig.put(0, 0, 0, note(1, 2, 1, 0, 47));
    rig.put(0, 1, 0, effect(0, 47));
    rig.startSong();
    EXPECT_EQ(pitches(rig.run(6)), (std::vector<int>{kC2, kC2, kE2, kC2, kC2, kE2}));
}

// A7 is 2643, and command 1 adds 30 on every tick, row ticks included: 2673, 2703, then 2733 would
// pass 2713 and stops there. Command 2 on row 1 then subtracts 50 from 2713.
TEST(Effects, SlideUpStopsAtTheTopAndSlideDownStartsThere) {
    ReplayRig rig;
    rig.t.play.speed = 3;
    rig.put(0, 0, 0, note(10, 7, 1, 1, 30));  // A7 = 2643
    rig.put(0, 1, 0, effect(2, 50));
    rig.startSong();
    EXPECT_EQ(pitches(rig.run(5)), (std::vector<int>{2673, 2703, 2713, 2663, 2613}));
}

// C0 is 1, so the slide down by 5 stops at pitch 0 with the offset at −1. The slide up by 3 then
// gives offsets 2 and 5 and pitches 3 and 6.
TEST(Effects, SlideDownStopsAtZeroAndSlideUpStartsThere) {
    ReplayRig rig;
    rig.t.play.speed = 3;
    rig.put(0, 0, 0, note(1, 0, 1, 2, 5));  // C0 = 1
    rig.put(0, 1, 0, effect(1, 3));
    rig.startSong();
    EXPECT_EQ(pitches(rig.run(5)), (std::vector<int>{0, 0, 0, 3, 6}));
    EXPECT_EQ(rig.t.channels[0].pitchOffset, 5);
}

// C2 is 689, so steps of 99 give 788, 887 and 986. The next step would pass 1033, so the pitch
// stops on the target and stays there.
TEST(Effects, TonePortamentoMovesTowardsTheTargetAndStopsOnIt) {
    ReplayRig rig;
    rig.put(0, 0, 0, note(1, 2, 1));
    rig.put(0, 1, 0, note(1, 3, 0, 8, 99));  // target C3 = 1033
    rig.startSong();
    rig.skip(6);
    EXPECT_EQ(pitches(rig.run(6)), (std::vector<int>{788, 887, 986, 1033, 1033, 1033}));
    EXPECT_EQ(rig.t.channels[0].note, 1);
    EXPECT_EQ(rig.t.channels[0].octave, 2) << "the triggered note stays; only the offset moved";
}

// The volume command's 50 is remembered as the last nonzero parameter, so portamento down from 689
// moves 50 per tick.
TEST(Effects, TonePortamentoWithoutParameterUsesTheLastNonzeroOne) {
    ReplayRig rig;
    rig.put(0, 0, 0, note(1, 2, 1, 4, 50));  // volume 50: a nonzero parameter of any command
    rig.put(0, 1, 0, note(1, 1, 0, 8, 0));   // down towards C1 = 345
    rig.startSong();
    rig.skip(6);
    EXPECT_EQ(pitches(rig.run(3)), (std::vector<int>{639, 589, 539}));
}

// With no nonzero parameter before it, the portamento writes C2 unchanged on each tick.
TEST(Effects, TonePortamentoWithNothingToRememberStaysPut) {
    ReplayRig rig;
    rig.put(0, 0, 0, note(1, 2, 1));
    rig.put(0, 1, 0, note(1, 3, 0, 8, 0));
    rig.startSong();
    rig.skip(6);
    EXPECT_EQ(pitches(rig.run(3)), (std::vector<int>{kC2, kC2, kC2}));
}

TEST(Effects, PitchCommandsOnAChannelWithoutNoteWriteNothing) {
    // The command number is printed on failure, so the failing event is known.
    for (const Event& e : {effect(0, 47), effect(1, 5), effect(2, 5), note(1, 3, 0, 8, 20)}) {
        ReplayRig rig;
        rig.put(0, 0, 0, e);
        rig.startSong();
        for (const Writes& w : rig.run(6)) {
            EXPECT_TRUE(test::to(w, 0xA0).empty()) << int(e.command);
            EXPECT_TRUE(test::to(w, 0xB0).empty()) << int(e.command);
        }
    }
}

struct LevelCase {
    const char* name;
    Event effect;   // on the row after the note
    int carrier;    // register 43h as written by that row
    int modulator;  // register 40h
};

class LevelCommands : public testing::TestWithParam<LevelCase> {};

// Instrument A: carrier level 4 (key scale 40h), modulator level 10 (80h),
// cells in FM connection, so the modulator is never scaled by the volume.
TEST_P(LevelCommands, AreWrittenByTheRowsLevelUpdate) {
    // At speed 1 each tick is a row. The first tick triggers the note, the second plays row 1 with
    // the effect, and the last 43h and 40h writes of that tick are compared.
    const LevelCase& c = GetParam();
    ReplayRig rig;
    rig.t.play.speed = 1;
    rig.put(0, 0, 0, note(1, 2, 1));
    rig.put(0, 1, 0, c.effect);
    rig.startSong();
    rig.tick();
    const Writes row = rig.tick();
    EXPECT_EQ(test::to(row, 0x43).back().value, c.carrier);
    EXPECT_EQ(test::to(row, 0x40).back().value, c.modulator);
}

// Command 3 with 90 writes carrier 0 and keeps the modulator's 10, while 9 writes modulator 0 and
// keeps carrier 4. 11 writes 56 to both, and 250 changes neither. Command 4 with volume 30 adds 19
// to carrier 4, giving 23, and 80 counts as full volume, leaving 4.
INSTANTIATE_TEST_SUITE_P(Cases, LevelCommands,
                         testing::Values(LevelCase{"CarrierOnly", effect(3, 90), 0x40 | 0, 0x80 | 10},
                                         LevelCase{"ModulatorOnly", effect(3, 9), 0x40 | 4, 0x80 | 0},
                                         LevelCase{"SoftestBoth", effect(3, 11), 0x40 | 56, 0x80 | 56},
                                         LevelCase{"DamagedDigitStaysLoudest", effect(3, 250), 0x40 | 0, 0x80 | 10},
                                         // volume 30: loudness 44, 19 more attenuation
                                         LevelCase{"Volume", effect(4, 30), 0x40 | 23, 0x80 | 10},
                                         LevelCase{"VolumeAbove63IsFull", effect(4, 80), 0x40 | 4, 0x80 | 10}),
                         [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// Command 3 with 90 gives carrier 0 on row 0. The plain note on row 1 reloads instrument 1, so the
// carrier goes back to 4.
TEST(Effects, CellLevelsHoldUntilTheNextNoteLoadsTheInstrument) {
    ReplayRig rig;
    rig.t.play.speed = 1;
    rig.put(0, 0, 0, note(1, 2, 1, 3, 90));
    rig.put(0, 1, 0, note(1, 2, 0));  // a note: the instrument is loaded again
    rig.startSong();
    EXPECT_EQ(test::to(rig.tick(), 0x43).back().value, 0x40 | 0);
    EXPECT_EQ(test::to(rig.tick(), 0x43).back().value, 0x40 | 4);
}

struct RateCase {
    const char* name;
    uint8_t parameter;
    uint8_t speed;
    uint8_t rate;
    uint16_t divisor;
};

class SpeedAndRate : public testing::TestWithParam<RateCase> {};

// The speed and rate set on the row tick already time the gap to the next tick. With 24 PIT clocks
// per sample, the sample count is checked against the divisor to within one sample.
TEST_P(SpeedAndRate, ReachTheTimerFromTheNextTick) {
    const RateCase& c = GetParam();
    ReplayRig rig;
    rig.put(0, 0, 0, effect(7, c.parameter));
    rig.startSong();
    rig.tick();
    const uint64_t rowSample = rig.pc().audio.position();
    rig.tick();
    const uint64_t nextSample = rig.pc().audio.position();
    EXPECT_EQ(rig.t.play.speed, c.speed);
    EXPECT_EQ(rig.t.play.playRate, c.rate);
    EXPECT_EQ(rig.t.play.timerDivisor, c.divisor);
    // One sample is 24 PIT clocks.
    EXPECT_LT(std::abs(double(nextSample - rowSample) * 24 - c.divisor), 24.0);
}

// Each divisor is 1193182 divided by the rate, truncated: rate 50 gives 23863, 32 gives 37286 and
// 200 gives 5965. Parameter 31 sets speed 31 and leaves rate 50, and 32 and above set the rate and
// leave speed 6. Parameter 0 gives rate 0 with the largest divisor, 65535.
INSTANTIATE_TEST_SUITE_P(Cases, SpeedAndRate,
                         testing::Values(RateCase{"ZeroIsTheSlowestRate", 0, 6, 0, 65535},
                                         RateCase{"SpeedOnly", 31, 31, 50, 23863},
                                         RateCase{"RateOnly", 32, 6, 32, 37286}, RateCase{"Rate99", 99, 6, 99, 12052},
                                         RateCase{"ImportedRate200", 200, 6, 200, 5965}),
                         [](const testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

// Speed 2 from row 0 already applies to row 0, so row 1's note is retriggered on tick 2 rather
// than tick 6.
TEST(Effects, SpeedSetOnARowCountsForThatRow) {
    ReplayRig rig;
    rig.put(0, 0, 0, effect(7, 2));
    rig.put(0, 1, 0, note(1, 1, 1));
    rig.startSong();
    const auto ticks = rig.run(3);
    EXPECT_TRUE(test::retriggered(ticks[2], 0));
}

// Channel 0's 1 writes 80h, and channel 4's 15 adds its part for C0h. Channel 0's 0 then clears
// only the tremolo part, leaving 40h, so one BD register holds both depths for every channel.
TEST(Effects, DepthBitsAreSharedByAllChannels) {
    ReplayRig rig;
    rig.t.play.speed = 1;
    rig.put(0, 0, 0, effect(9, 1));   // deep tremolo
    rig.put(0, 1, 4, effect(9, 15));  // deep vibrato, another channel
    rig.put(0, 2, 0, effect(9, 0));   // tremolo back
    rig.startSong();
    std::vector<int> bd;
    for (const Writes& w : rig.run(3))
        for (const Opl2Write& x : test::to(w, 0xBD))
            bd.push_back(x.value);
    EXPECT_EQ(bd, (std::vector<int>{0x80, 0xC0, 0x40}));
}

struct VolumeCase {
    const char* name;
    uint8_t startVolume;
    uint8_t parameter;
    uint8_t afterRow;
    uint8_t afterTicks;  // after the five ticks of the row at speed 6
};

class ExtendedVolume : public testing::TestWithParam<VolumeCase> {};

// Row 0 runs at speed 1, so row 1 follows on the next tick. Speed 6 is set before that tick, so
// row 1 has five more ticks for the fast changes.
TEST_P(ExtendedVolume, ChangesTheChannelVolume) {
    const VolumeCase& c = GetParam();
    ReplayRig rig;
    rig.t.play.speed = 1;
    rig.put(0, 0, 0, note(1, 2, 1, 4, c.startVolume));
    rig.put(0, 1, 0, effect(9, c.parameter));
    rig.startSong();
    rig.tick();
    rig.t.play.speed = 6;
    rig.tick();
    EXPECT_EQ(rig.t.channels[0].volume, c.afterRow);
    rig.skip(5);
    EXPECT_EQ(rig.t.channels[0].volume, c.afterTicks);
}

// In these cases 23 adds 3 on the row and on each of the five ticks (30 to 33 to 48), and 29 adds
// 9 and stops at 63. 32 subtracts 2 and stops at 0, 43 and 57 change the volume only on the row,
// and 65 and 150 change nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ExtendedVolume,
                         testing::Values(VolumeCase{"UpFast", 30, 23, 33, 48},
                                         VolumeCase{"UpFastStopsAt63", 55, 29, 63, 63},
                                         VolumeCase{"DownFastStopsAt0", 5, 32, 3, 0},
                                         VolumeCase{"UpFine", 30, 43, 33, 33}, VolumeCase{"DownFine", 30, 57, 23, 23},
                                         VolumeCase{"FreeSubCommand", 30, 65, 30, 30},
                                         VolumeCase{"DamagedParameter", 30, 150, 30, 30}),
                         [](const testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

// Parameter 35 sits on the note's own row, and the carrier level is then written exactly once on
// each of the five ticks that follow.
TEST(Effects, ExtendedVolumeWritesTheLevelsOnEveryTick) {
    ReplayRig rig;
    rig.put(0, 0, 0, note(1, 2, 1, 9, 35));
    rig.startSong();
    rig.tick();
    const auto ticks = rig.run(5);
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(test::to(ticks[i], 0x43).size(), 1u) << "tick " << i;
}

// Parameter 201 leaves BD unwritten for the whole row and depthRegister at 0.
TEST(Effects, DamagedExtendedParameterWritesNoDepth) {
    ReplayRig rig;
    rig.put(0, 0, 0, effect(9, 201));
    rig.startSong();
    const auto ticks = rig.run(6);
    for (const Writes& w : ticks)
        EXPECT_TRUE(test::to(w, 0xBD).empty());
    EXPECT_EQ(rig.t.play.depthRegister, 0);
}

}  // namespace
}  // namespace vx
