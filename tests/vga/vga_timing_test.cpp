// Beam timing from the programmed registers, observed through a manual clock.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/vga.h"
#include "vga/vga_fixtures.h"

namespace vx {
namespace {

struct TimingCase {
    const char* name;
    std::function<void(Vga&)> setUp;
    double frameHz;
    int retraceStartLine;
    int retraceLines;
};

// Frame rates of the real monitor timings: the tracker's 720-pixel mode on the
// 28 MHz clock, the BIOS modes, and the intro's 480-line tweak of mode 13h.
const TimingCase kTimingCases[] = {
    {"tracker_720x480", vgatest::setTrackerMode, 59.152, 490, 2},
    {"mode12h", [](Vga& v) { v.setMode(0x12); }, 59.940, 490, 2},
    {"mode13h", [](Vga& v) { v.setMode(0x13); }, 70.086, 412, 2},
    {"mode03h_9_dot", [](Vga& v) { v.setMode(0x03); }, 70.087, 412, 2},
    {"unchained_480_lines", vgatest::setUnchainedMode, 59.713, 490, 2},
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class VgaTiming : public ::testing::TestWithParam<TimingCase> {
  protected:
    VgaTiming() : vga(clock) { GetParam().setUp(vga); }
    ManualClock clock;
    Vga vga;
};

TEST_P(VgaTiming, FrameRateFollowsDotClockAndTotals) {
    EXPECT_NEAR(vga.frameRateHz(), GetParam().frameHz, 0.002);
}

// Sweeps two frames in 1 us steps and checks where bit 3 of 3DAh rises and
// how long it stays up.
TEST_P(VgaTiming, RetraceBitRisesAtRetraceStartLineOncePerFrame) {
    const TimingCase& c = GetParam();
    const double frameUs = 1e6 / c.frameHz;
    const double lineUs = frameUs / vga.timing().linesPerFrame;
    std::vector<double> rises, falls;
    bool previous = false;
    for (uint64_t us = 0; us < uint64_t(2 * frameUs); ++us) {
        clock.set(us * 1000);
        const bool now = (vga.in(0x3DA) & 0x08) != 0;
        ASSERT_EQ(now, vga.inVerticalRetrace());
        if (now && !previous)
            rises.push_back(double(us));
        if (!now && previous)
            falls.push_back(double(us));
        previous = now;
    }
    ASSERT_EQ(rises.size(), 2u);
    ASSERT_EQ(falls.size(), 2u);
    for (int f = 0; f < 2; ++f) {
        EXPECT_NEAR(rises[f], f * frameUs + c.retraceStartLine * lineUs, 1.0) << "frame " << f;
        EXPECT_NEAR(falls[f] - rises[f], c.retraceLines * lineUs, 1.0) << "frame " << f;
    }
}

// A host sleeps until nextRetraceStartNs(): the bit must be set exactly then
// and not a nanosecond before.
TEST_P(VgaTiming, NextRetraceStartIsTheExactRisingEdge) {
    const double frameNs = 1e9 / vga.frameRateHz();
    const uint64_t probes[] = {0, 1'000'000, 16'000'000, 123'456'789'012, 3'600'000'000'000};
    for (uint64_t now : probes) {
        clock.set(now);
        const uint64_t next = vga.nextRetraceStartNs();
        ASSERT_GT(next, now);
        EXPECT_LE(double(next - now), frameNs + 1) << now;
        clock.set(next - 1);
        EXPECT_FALSE(vga.inVerticalRetrace()) << now;
        clock.set(next);
        EXPECT_TRUE(vga.inVerticalRetrace()) << now;
        // From inside the retrace the next one is a whole frame away.
        EXPECT_NEAR(double(vga.nextRetraceStartNs() - next), frameNs, 1.0) << now;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, VgaTiming, ::testing::ValuesIn(kTimingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VgaTimingStatus, DisplayDisabledBitCoversHorizontalAndVerticalBlanking) {
    ManualClock clock;
    Vga vga(clock);
    vgatest::setTrackerMode(vga);
    struct Probe {
        uint64_t ns;
        bool disabled;
    };
    // 28.322 MHz, 912 dots per line, 720 of them shown, 480 lines shown.
    const Probe probes[] = {
        {0, false},           // first pixel
        {10'000, false},      // line 0, character 35
        {30'000, true},       // line 0, character 106: horizontal blanking
        {15'617'000, true},   // line 484: below the picture
        {15'010'000, false},  // line 466, character 15
    };
    for (const Probe& p : probes) {
        clock.set(p.ns);
        EXPECT_EQ((vga.in(0x3DA) & 0x01) != 0, p.disabled) << p.ns << " ns";
    }
}

}  // namespace
}  // namespace vx
