/*
 * Checks the pitch scale and the register writes with which the replay drives the OPL2 chip.
 * linearPitch turns a note and octave into one number from 1 to 2713, and toBlockFNumber clamps
 * such a number and splits it into block and F-number. writePitch, triggerNote, updateLevels and
 * auditionNote run on a ReplayRig, and its write log is compared in order as register and value
 * pairs. Channel state, instrument registers, the enable mask and the level records in t.play are
 * set directly before each call.
 */
#include <gtest/gtest.h>

#include "replay_rig.h"
#include "song/linear_pitch.h"

namespace vx {
namespace {

using test::ReplayRig;
using test::Writes;

// Register and value only: the sample stamps do not matter here.
std::vector<std::pair<int, int>> regsAndValues(const Writes& writes) {
    // Keeps only register and value, so whole logs compare with ==, order included.
    std::vector<std::pair<int, int>> out;
    for (const Opl2Write& x : writes)
        out.emplace_back(x.reg, x.value);
    return out;
}

// The cases fit octave × 344 + F-number − 342. A4 has F-number 577, so it gives 1376 + 235 = 1611.
// H0 is 305 and C1 is 345, which are 40 apart.
TEST(LinearPitch, RunsFromOneToTwoThousandSevenHundredThirteen) {
    EXPECT_EQ(linearPitch(1, 0), 1);      // C, octave 0
    EXPECT_EQ(linearPitch(12, 7), 2713);  // H, octave 7
    EXPECT_EQ(linearPitch(10, 4), 4 * 344 + 577 - 342);
    EXPECT_EQ(linearPitch(1, 1) - linearPitch(12, 0), 40) << "H to C is the gap 647 .. 343 + 344";
}

struct ConversionCase {
    int pitch;
    int block;
    int fNumber;
};

class PitchConversion : public testing::TestWithParam<ConversionCase> {};

// This is the inverse split. 2713 is 7 × 344 + 305, giving block 7 and F-number 305 + 342 = 647,
// while 343 stays in block 0 as 685. The zero and negative cases all give the bottom 0/342, and
// 3000 gives the top 7/647.
TEST_P(PitchConversion, ClampsThenSplitsIntoBlockAndFNumber) {
    const ConversionCase& c = GetParam();
    const BlockFNumber bf = toBlockFNumber(c.pitch);
    EXPECT_EQ(bf.block, c.block);
    EXPECT_EQ(bf.fNumber, c.fNumber);
}

INSTANTIATE_TEST_SUITE_P(Scale, PitchConversion,
                         testing::Values(ConversionCase{2713, 7, 647}, ConversionCase{344, 1, 342},
                                         ConversionCase{343, 0, 685}, ConversionCase{0, 0, 342},
                                         ConversionCase{-5, 0, 342}, ConversionCase{3000, 7, 647},
                                         // 16-bit negative, as a pitch offset underflow would give
                                         ConversionCase{0xFFF0, 0, 342}));

// 647 is 287h, so A5 gets 87h and B5 gets 20h | 1Ch | 2 = 3Eh. The low byte goes out before the
// byte that carries key on.
TEST(ChipAccess, WritePitchSetsFrequencyThenBlockWithKeyOn) {
    ReplayRig rig;
    writePitch(rig.t, 5, 2713);
    EXPECT_EQ(regsAndValues(rig.writes()),
              (std::vector<std::pair<int, int>>{{0xA5, 647 & 0xFF}, {0xB5, 0x20 | 7 << 2 | 647 >> 8}}));
}

// The instrument's registers go to the channel's two cells, with both 40h levels written silent
// before the new frequency goes out. Then comes key off, keeping only the high F-number bits 2,
// and key on with block 3 as 2Eh = 20h | 0Ch | 2. The instrument's own levels are kept in the play
// records for later level updates.
TEST(ChipAccess, TriggerNoteLoadsTheInstrumentSilentThenKeysOffAndOn) {
    ReplayRig rig;
    ChannelState& ch = rig.t.channels[4];  // cells 09h and 0Ch
    ch.note = 12;                          // H: F-number 647 = 287h
    ch.octave = 3;
    ch.instrument = 1;
    triggerNote(rig.t, 4);
    const std::vector<std::pair<int, int>> expected = {
        {0x29, 0x21}, {0x2C, 0x31},  // 20h group
        {0x49, 0xBF}, {0x4C, 0x7F},  // 40h group, forced silent
        {0x69, 0xF2}, {0x6C, 0xE3}, {0x89, 0x45}, {0x8C, 0x56},
        {0xE9, 0x01}, {0xEC, 0x02}, {0xC4, 0x0E}, {0xA4, 0x87},  // F-number low byte
        {0xB4, 0x02},                                            // key off, F-number high bits only
        {0xB4, 0x2E},                                            // key on, block 3
    };
    EXPECT_EQ(regsAndValues(rig.writes()), expected);
    EXPECT_EQ(rig.t.play.modulatorLevel[4], 0x0A);
    EXPECT_EQ(rig.t.play.carrierLevel[4], 0x04);
}

// Channel 0 has no instrument here, so only C0's F-number 343 = 157h is written: 57h, then key off
// 01h and key on 21h.
TEST(ChipAccess, TriggerNoteWithoutInstrumentSetsOnlyTheFrequency) {
    ReplayRig rig;
    rig.t.channels[0].note = 1;
    triggerNote(rig.t, 0);
    EXPECT_EQ(regsAndValues(rig.writes()),
              (std::vector<std::pair<int, int>>{{0xA0, 343 & 0xFF}, {0xB0, 0x01}, {0xB0, 0x21}}));
}

struct LevelCase {
    const char* name;
    uint8_t volume;
    uint8_t carrierLevel;
    uint8_t modulatorLevel;
    uint8_t connection;  // instrument C0h bit 0
    bool enabled;
    int carrierWritten;    // register 4Ch value, -1 none
    int modulatorWritten;  // register 49h value
};

class UpdateLevels : public testing::TestWithParam<LevelCase> {};

// The written level keeps the instrument's key scale bits and adds the volume's attenuation to the
// level record, capped at 63. Volume 32 adds 17, so carrier 20 becomes 37 and modulator 10 becomes
// 27, while 60 and 50 both stop at 63. With connection 0 only the carrier is scaled, and a
// disabled channel gets 3Fh with the key scale bits dropped.
TEST_P(UpdateLevels, WritesBothTotalLevelsFromTheVolume) {
    const LevelCase& c = GetParam();
    ReplayRig rig;
    rig.t.song.instrument(1).registers[kC0] = c.connection;
    rig.t.channels[4].instrument = 1;
    rig.t.channels[4].volume = c.volume;
    rig.t.play.carrierLevel[4] = c.carrierLevel;
    rig.t.play.modulatorLevel[4] = c.modulatorLevel;
    // Clearing bit 4 of channelEnableMask disables channel 4 for this case.
    if (!c.enabled)
        rig.t.channelEnableMask &= ~(1u << 4);
    updateLevels(rig.t, 4);
    const Writes& ws = rig.writes();
    // Exactly two writes: the carrier level to 4Ch and the modulator level to 49h.
    ASSERT_EQ(ws.size(), 2u);
    EXPECT_EQ(test::to(ws, 0x4C).at(0).value, c.carrierWritten);
    EXPECT_EQ(test::to(ws, 0x49).at(0).value, c.modulatorWritten);
}

// Instrument A: modulator 40h byte 8Ah (key scale 80h), carrier 44h (40h).
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateLevels,
    testing::Values(LevelCase{"FullVolumeLoudCarrier", 63, 0, 10, 1, true, 0x40 | 0, 0x80 | 10},
                    LevelCase{"ZeroVolumeIsSilent", 0, 0, 10, 1, true, 0x40 | 63, 0x80 | 63},
                    // volume 1 -> loudness 3 -> 60 attenuation
                    LevelCase{"QuietestVolume", 1, 2, 0, 1, true, 0x40 | 62, 0x80 | 60},
                    // volume 32 -> loudness 46 -> 17 more attenuation
                    LevelCase{"AdditiveScalesBoth", 32, 20, 10, 1, true, 0x40 | 37, 0x80 | 27},
                    LevelCase{"AttenuationStopsAt63", 32, 60, 50, 1, true, 0x40 | 63, 0x80 | 63},
                    LevelCase{"FmKeepsItsModulatorLevel", 0, 20, 10, 0, true, 0x40 | 63, 0x80 | 10},
                    LevelCase{"DisabledChannelIsSilentKeyScaleBitsToo", 63, 0, 0, 1, false, 0x3F, 0x3F}),
    [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// Without an instrument no level write happens, even at volume 63.
TEST(ChipAccess, UpdateLevelsWritesNothingWithoutInstrument) {
    ReplayRig rig;
    rig.t.channels[2].volume = 63;
    updateLevels(rig.t, 2);
    EXPECT_TRUE(rig.writes().empty());
}

// Audition uses channel 8's cells 12h and 15h and writes the instrument's stored 40h bytes 8Ah and
// 44h unscaled. Its key off writes 00h rather than the F-number high bits, and key on is 20h | 10h
// | 2 = 32h for block 4 and F-number 241h.
TEST(ChipAccess, AuditionSoundsTheInstrumentAsStoredOnChannelEight) {
    ReplayRig rig;
    rig.t.play.carrierLevel[8] = 7;
    auditionNote(rig.t, 1, 10, 4);  // A: F-number 577 = 241h
    const std::vector<std::pair<int, int>> expected = {
        {0x32, 0x21}, {0x35, 0x31}, {0x52, 0x8A}, {0x55, 0x44}, {0x72, 0xF2}, {0x75, 0xE3}, {0x92, 0x45},
        {0x95, 0x56}, {0xF2, 0x01}, {0xF5, 0x02}, {0xC8, 0x0E}, {0xA8, 0x41}, {0xB8, 0x00}, {0xB8, 0x32},
    };
    EXPECT_EQ(regsAndValues(rig.writes()), expected);
    EXPECT_EQ(rig.t.play.carrierLevel[8], 7) << "the replay's level records are left alone";
}

// Instrument 0, instrument 27 and note 13 each leave the log empty.
TEST(ChipAccess, AuditionOfNothingPlayableWritesNothing) {
    ReplayRig rig;
    auditionNote(rig.t, 0, 1, 0);
    auditionNote(rig.t, 27, 1, 0);
    auditionNote(rig.t, 1, 13, 0);
    EXPECT_TRUE(rig.writes().empty());
}

}  // namespace
}  // namespace vx
