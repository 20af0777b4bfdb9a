/*
 * Checks that the rig's timer tick runs the installed handler, and checks the register writes chip
 * detection makes, as the rig logs them with the sample at which each came.
 */
#include <gtest/gtest.h>

#include "song/chip_access.h"
#include "support/tracker_rig.h"

namespace vx {
namespace {

TEST(TrackerRig, TickRunsTheInstalledHandlerOnceAndReturnsItsWrites) {
    test::TrackerRig rig;
    Tracker& t = rig.tracker;
    int calls = 0;
    // The handler writes register A0h with its call count, then ends the interrupt at the PIC
    // through port 20h.
    rig.pc().setTimerVector([&] {
        ++calls;
        writeRegister(t, 0xA0, static_cast<uint8_t>(calls));
        t.pc.out(0x20, 0x20);
    });
    const auto first = rig.tick();
    const auto second = rig.tick();
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].value, 2);
    // Consecutive ticks are 65536 / 24 + 1 = 2731 samples apart.
    EXPECT_EQ(second[0].sample - first[0].sample, 65536u / 24 + 1) << "the BIOS's slowest rate";
}

TEST(ChipAccess, ResetWritesEveryRegisterSilentThenWaveformSelect) {
    test::TrackerRig rig;
    detectChip(rig.tracker);
    ASSERT_TRUE(rig.tracker.chip.present);
    const auto& w = rig.writes();
    ASSERT_EQ(w.size(), 1u + 255u + 1u);
    EXPECT_EQ(w[0].reg, 0x02);  // the detection's timer preset
    for (int reg = 0x01; reg <= 0xFF; ++reg) {
        EXPECT_EQ(w[reg].reg, reg);
        // In ascending order after the preset, registers 40h to 5Fh get 3Fh and every other
        // register 0.
        EXPECT_EQ(w[reg].value, (reg >= 0x40 && reg <= 0x5F) ? 0x3F : 0x00);
    }
    EXPECT_EQ(w.back(), (Opl2Write{w.back().sample, 0x01, 0x20}));
}

TEST(ChipAccess, NoCardLeavesThePresentFlagAndWritesNothingMore) {
    test::TrackerRig rig(ChipKind::None);
    detectChip(rig.tracker);
    EXPECT_FALSE(rig.tracker.chip.present);
    // Only the detection's timer preset write is logged.
    EXPECT_EQ(rig.writes().size(), 1u);
}

}  // namespace
}  // namespace vx
