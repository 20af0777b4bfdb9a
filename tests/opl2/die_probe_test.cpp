// The emulator against the gate-level simulation of the YM3812 die (shared test data).
#include <gtest/gtest.h>

#include "probe_compare.h"

namespace vx::test {
namespace {

constexpr int kMaxLag = 4;  // the die applies writes at bus speed: up to 4 samples late

// Our output equals the die's sample for sample once the first nonzero samples are lined up.
void expectBitIdentical(const std::vector<int16_t>& ours, const char* probe) {
    const auto die = loadDie(probe);
    ASSERT_FALSE(die.empty());
    const auto lag = lagFromFirstNonzero(ours, die);
    ASSERT_TRUE(lag.has_value()) << "one of the outputs is silent";
    ASSERT_LE(std::abs(*lag), kMaxLag);
    const Comparison c = compareAt(ours, die, *lag);
    EXPECT_EQ(c.mismatches, 0u) << describe(c);
    EXPECT_GE(c.compared + kMaxLag, die.size());
}

// Bit-identical after lining up the first nonzero samples.
class BitIdenticalProbe : public ::testing::TestWithParam<const char*> {};

TEST_P(BitIdenticalProbe, MatchesDieExactly) {
    VX_REQUIRE_TESTDATA(probeDir());
    expectBitIdentical(renderProbe(GetParam()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Probes, BitIdenticalProbe,
                         ::testing::Values("freq440", "mult0", "mult11", "wf1", "wf2", "wf3", "wf3_wse_off",
                                           "wf3_then_wse_off", "ksl1_256", "ksl2_256", "ksl3_256", "fm_tl16", "fb4_fm",
                                           "fb7", "additive", "fmch0", "fmch1", "fmch2", "fmch3", "fmch4", "fmch5",
                                           "fmch6", "fmch7", "fmch8", "addch1", "addch3", "idle_phase", "tl32",
                                           "attack_ar1", "attack_ar4", "attack_ar8", "attack_ar12", "attack_ar13",
                                           "attack_ar14", "attack_ar15", "decay_dr1", "decay_dr4", "decay_dr8",
                                           "decay_dr12", "decay_dr14", "release_rr4", "release_rr8", "release_rr12",
                                           "release_rr15", "sl_eg0", "trem_deep", "trem_shallow"),
                         [](const auto& info) { return std::string(info.param); });

// Probes whose answer depends on when each write reached the die: played at the die's
// bus timing (renderProbeAtDieTiming) they are bit-identical too. The drums that are not
// keyed run their phases from the moment their frequency was written, the noise runs from
// reset, the vibrato's phase at the key-on depends on when the frequency was written, and
// the envelope steps of drums keyed by one write (rhythm_all: all five, decaying) depend
// on when the key-on landed, and the key-on of alias_ch9 and alias_che comes ten samples
// after a burst of writes that the die is still working through.
class DieTimedProbe : public ::testing::TestWithParam<const char*> {};

TEST_P(DieTimedProbe, MatchesDieExactlyAtTheDiesBusTiming) {
    VX_REQUIRE_TESTDATA(probeDir());
    expectBitIdentical(renderProbeAtDieTiming(GetParam()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Probes, DieTimedProbe,
                         ::testing::Values("rhy_bd", "rhy_tom", "rhy_tc", "rhy_hh_sd", "rhy_bd_tom_tc", "rhythm_all",
                                           "vib_deep", "vib_shallow", "alias_ch9", "alias_che", "freq440", "idle_phase",
                                           "fmch0", "additive"),
                         [](const auto& info) { return std::string(info.param); });

// The vibrato probes played as logged, without the die's bus timing: at the best lag
// within +-4, every sample we produce must occur in the die's output within +-4 samples of
// where we produce it, and no sample may differ by more than 1. A vibrato step more than
// 4 samples off in time, or a level off by one step (about 2%), leaves samples found
// nowhere in the window.
constexpr int kTimingWindow = 4;

class TimingProbe : public ::testing::TestWithParam<const char*> {};

TEST_P(TimingProbe, MatchesDieWithinFourSamples) {
    VX_REQUIRE_TESTDATA(probeDir());
    const auto ours = renderProbe(GetParam());
    const auto die = loadDie(GetParam());
    ASSERT_FALSE(die.empty());
    const Comparison c = compareBestLag(ours, die, kMaxLag, kTimingWindow);
    EXPECT_EQ(c.outsideTimingWindow, 0u) << describe(c);
    // The level must match too, not only the timing.
    EXPECT_LE(c.maxAbsDiff, 1) << describe(c);
    RecordProperty("mismatches", std::to_string(c.mismatches));
}

INSTANTIATE_TEST_SUITE_P(Probes, TimingProbe, ::testing::Values("vib_deep", "vib_shallow"));

// Rhythm and aliasing probes: same level (RMS within 0.5 dB, or both below one LSB) and
// the same spectral shape (cosine similarity of the Welch power spectra >= 0.95), played as
// logged: without the die's bus timing the rhythm probes differ sample by sample (the
// drums not keyed run from other phases), and some alias probes key a channel we ignore.
struct TimbreCase {
    const char* name;
    double levelToleranceDb = 0.5;
};

class TimbreProbe : public ::testing::TestWithParam<TimbreCase> {};

TEST_P(TimbreProbe, MatchesDieInLevelAndSpectrum) {
    VX_REQUIRE_TESTDATA(probeDir());
    const auto ours = renderProbe(GetParam().name);
    const auto die = loadDie(GetParam().name);
    ASSERT_FALSE(die.empty());
    const double ourLevel = rmsLevel(ours, firstNonzero(ours).value_or(0));
    const double dieLevel = rmsLevel(die, firstNonzero(die).value_or(0));
    if (dieLevel < 1.0) {
        EXPECT_LT(ourLevel, 1.0) << "the die is silent here";
        return;
    }
    ASSERT_GT(ourLevel, 1.0) << "we are silent where the die sounds";
    EXPECT_NEAR(20 * std::log10(ourLevel / dieLevel), 0.0, GetParam().levelToleranceDb)
        << "RMS ours " << ourLevel << ", die " << dieLevel;
    const double similarity =
        spectralSimilarity(powerSpectrum(ours, *firstNonzero(ours)), powerSpectrum(die, *firstNonzero(die)));
    EXPECT_GE(similarity, 0.95);
    RecordProperty("similarity", std::to_string(similarity));
}

INSTANTIATE_TEST_SUITE_P(Probes, TimbreProbe,
                         ::testing::Values(TimbreCase{"rhy_bd"}, TimbreCase{"rhy_tom"}, TimbreCase{"rhy_tc"},
                                           TimbreCase{"rhy_hh_sd"}, TimbreCase{"rhy_bd_tom_tc"},
                                           TimbreCase{"rhythm_all"}, TimbreCase{"alias_ch9"}, TimbreCase{"alias_cha"},
                                           TimbreCase{"alias_chb"}, TimbreCase{"alias_chc"}, TimbreCase{"alias_chd"},
                                           TimbreCase{"alias_che"}, TimbreCase{"alias_chf"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Probes in which the die stays silent: the timers and status reads key nothing, and
// channel numbers Ch and Dh reach no channel.
class SilentProbe : public ::testing::TestWithParam<const char*> {};

TEST_P(SilentProbe, IsSilentLikeTheDie) {
    VX_REQUIRE_TESTDATA(probeDir());
    const auto ours = renderProbe(GetParam());
    const auto die = loadDie(GetParam());
    ASSERT_EQ(ours.size(), die.size());
    EXPECT_EQ(ours, die);
}

INSTANTIATE_TEST_SUITE_P(Probes, SilentProbe, ::testing::Values("status_timers", "alias_chc", "alias_chd"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vx::test
