#include <gtest/gtest.h>

#include <cstring>

#include "screen/pictures.h"
#include "screen/screen_layout.h"
#include "screen_fixture.h"
#include "shell/level_meters.h"

namespace vx::test {
namespace {

// Channels are 72 pixels apart and bars 8. Channel 4, bar 6 starts at 40 + 288 + 48 = 376.
int barX(int channel, int bar) {
    return 40 + 72 * channel + 8 * bar;
}

struct BarCase {
    uint8_t level;
    int litLines;
};

class MeterBar : public ScreenTest, public testing::WithParamInterface<BarCase> {};

// A bar of level v shows its bottom v - 1 lines of the meter picture; the
// lines above it are black; plane 3 is not touched.
TEST_P(MeterBar, ShowsItsBottomLinesOfTheMeterPicture) {
    const BarCase& c = GetParam();
    const int channel = 4, bar = 6;
    t().meters.level[channel][bar] = c.level;
    const Planes before = snapshot(vga());
    drawLevelMeters(t());
    const PlanarPicture& meter = meterPicture();
    int lit = 0;
    for (int i = 0; i < 32; ++i) {
        bool anyLit = false;
        for (int x = 0; x < 8; ++x) {
            const uint8_t got = colourAt(vga(), barX(channel, bar) + x, 232 + i);
            const bool shown = i >= 32 - c.litLines;
            // Shown lines copy the meter picture at the same line, so the bar reveals the picture
            // rather than shifting it.
            ASSERT_EQ(got & 7, shown ? meter.colourAt(x, i) : 0) << "line " << i << " x " << x;
            // Plane 3 must match the snapshot.
            ASSERT_EQ(got & 8, colourAt(before, barX(channel, bar) + x, 232 + i) & 8);
            anyLit = anyLit || (got & 7);
        }
        lit += anyLit;
    }
    EXPECT_EQ(lit, c.litLines);
}

// Level 1 draws nothing and level 32 draws 31 lines.
INSTANTIATE_TEST_SUITE_P(
    Levels, MeterBar, testing::Values(BarCase{1, 0}, BarCase{2, 1}, BarCase{17, 16}, BarCase{31, 30}, BarCase{32, 31}),
    [](const testing::TestParamInfo<BarCase>& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(ScreenTest, MetersDrawOnlyEnabledChannelsAndBarsAboveZeroThenDecay) {
    t().play.playRate = 50;
    // Channel 2 is muted by clearing its bit in the enable mask.
    t().channelEnableMask = kAllChannelsEnabled & ~(1u << 2);
    t().meters.level[0][0] = 20;
    t().meters.level[2][3] = 20;  // muted: lowered but not drawn
    t().meters.level[8][7] = 5;
    const Planes before = snapshot(vga());
    drawLevelMeters(t());
    const Planes after = snapshot(vga());
    for (int channel = 0; channel < 9; ++channel)
        for (int bar = 0; bar < 8; ++bar) {
            const bool drawn = (channel == 0 && bar == 0) || (channel == 8 && bar == 7);
            bool same = true;
            // Only the bar's own byte in plane 0 is compared on each line; any drawn bar changes
            // it.
            for (int y = 232; y < 264; ++y)
                same = same && after[0][size_t(y) * 90 + size_t(barX(channel, bar)) / 8] ==
                                   before[0][size_t(y) * 90 + size_t(barX(channel, bar)) / 8];
            EXPECT_EQ(same, !drawn) << "channel " << channel << " bar " << bar;
        }
    // At rate 50, each nonzero level drops by one, including the muted channel's.
    EXPECT_EQ(t().meters.level[0][0], 19);
    EXPECT_EQ(t().meters.level[2][3], 19);
    EXPECT_EQ(t().meters.level[8][7], 4);
    EXPECT_EQ(t().meters.level[1][1], 0);
}

// At rate 0, levels of 5 and above fall by three and lower ones by one: 5 becomes 2 and 4 becomes
// 3.
TEST_F(ScreenTest, AtTheSlowestRateHighLevelsFallByThree) {
    t().play.playRate = 0;
    const uint8_t start[] = {1, 4, 5, 6, 31};
    const uint8_t next[] = {0, 3, 2, 3, 28};
    for (int bar = 0; bar < 5; ++bar)
        t().meters.level[1][bar] = start[bar];
    drawLevelMeters(t());
    for (int bar = 0; bar < 5; ++bar)
        EXPECT_EQ(t().meters.level[1][bar], next[bar]) << int(start[bar]);
}

TEST_F(ScreenTest, ClearingMetersBlackensEnabledChannelsAndKeepsMutedPictures) {
    t().channelEnableMask = kAllChannelsEnabled & ~(1u << 5);
    drawMutedPicture(t(), 5);
    std::memset(t().meters.level, 9, sizeof t().meters.level);
    const Planes before = snapshot(vga());
    clearLevelMeters(t());
    for (int channel = 0; channel < 9; ++channel)
        for (int y = 230; y < 266; ++y)
            for (int x = 38 + 72 * channel; x < 106 + 72 * channel; ++x) {
                const bool area = y >= 232 && y < 264 && x >= 40 + 72 * channel && x < 104 + 72 * channel;
                const uint8_t old = colourAt(before, x, y);
                // Inside an enabled channel's area, planes 0..2 go black and plane 3 stays; muted
                // channel 5 keeps everything.
                const uint8_t want = area && channel != 5 ? uint8_t(old & 8) : old;
                ASSERT_EQ(colourAt(vga(), x, y), want) << "channel " << channel << " (" << x << ", " << y << ")";
            }
    for (const auto& channel : t().meters.level)
        for (uint8_t level : channel)
            EXPECT_EQ(level, 0);
    // The muted picture is what stayed.
    const PlanarPicture& muted = mutedPicture();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(colourAt(vga(), 40 + 72 * 5 + x, 232 + y) & 7, muted.colourAt(x, y));
}

}  // namespace
}  // namespace vx::test
