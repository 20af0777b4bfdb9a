/*
 * Starts the program on a headless PC that lacks a mouse, the sound chip or memory, and checks
 * that it prints exactly one refusal message and ends still in text mode 03h. The cases fix the
 * order of the checks: mouse before chip, and chip before memory. The last test checks what a full
 * start leaves behind: display on, 720-pixel timing, the faded-in palette and the mouse range.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/headless_host.h"
#include "shell/tracker.h"

namespace vx {
namespace {

// Each message must match the console output exactly, including its trailing newline and carriage
// return.
constexpr const char* kNoMouse = "wHεRε tHε hεLL's yoUR moUSE dUDε ?\n\r";
constexpr const char* kNoChip = "wHεRε tHε hεLL's yoUR aDLiB soU∩DCARD dUDε ?\n\r";
constexpr const char* kNoMemory = "rU∩∩í∩G oUT oƒ mεMoR¥. soRR¥.\n\r";

// Only drive C is mapped, to the system temporary folder, which is also the start folder; memory
// defaults to the whole free conventional amount.
HeadlessConfig configWith(bool mouse, ChipKind chip, size_t memory = DosMemory::kConventionalFreeBytes) {
    HeadlessConfig config;
    config.mouseInstalled = mouse;
    config.chip = chip;
    config.dos.memoryLimitBytes = memory;
    config.dos.drives = {};
    config.dos.drives[kDriveC] = Drive::folder(std::filesystem::temp_directory_path());
    config.dos.startDirectory = std::filesystem::temp_directory_path();
    return config;
}

struct RefusalCase {
    const char* name;
    bool mouse;
    ChipKind chip;
    size_t memory;
    const char* message;
};

class StartupRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(StartupRefusal, PrintsItsMessageOnceAndEndsBeforeAnyGraphics) {
    const RefusalCase& c = GetParam();
    HeadlessHost host(configWith(c.mouse, c.chip, c.memory));
    host.start(runVorbix);
    host.runFor(1000);
    ASSERT_TRUE(host.finished());
    EXPECT_EQ(host.console(), c.message);
    // Still the text mode it started in: nothing of the graphics screen.
    EXPECT_EQ(host.machine().vga.mode(), 0x03);
}

// The NoMouseNoChip case expects the mouse message, which puts the mouse check ahead of the chip
// check.
INSTANTIATE_TEST_SUITE_P(
    Messages, StartupRefusal,
    testing::Values(RefusalCase{"NoMouse", false, ChipKind::Silent, DosMemory::kConventionalFreeBytes, kNoMouse},
                    RefusalCase{"NoMouseNoChip", false, ChipKind::None, DosMemory::kConventionalFreeBytes, kNoMouse},
                    RefusalCase{"NoChip", true, ChipKind::None, DosMemory::kConventionalFreeBytes, kNoChip},
                    // 64 pattern blocks fit, the save buffer does not.
                    RefusalCase{"ShortMemory", true, ChipKind::Silent, 64 * 1728 + 1000, kNoMemory},
                    RefusalCase{"NoMemoryAtAll", true, ChipKind::Silent, 0, kNoMemory}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(Startup, NoChipEndsBeforeAnyMemoryIsObtained) {
    // With memory for nothing at all, the chip message still comes, not the memory one.
    HeadlessHost host(configWith(true, ChipKind::None, 0));
    host.start(runVorbix);
    host.runFor(1000);
    ASSERT_TRUE(host.finished());
    EXPECT_EQ(host.console(), kNoChip);
}

TEST(Startup, ReachesTheMainLoopWithTheScreenFadedIn) {
    HeadlessHost host(configWith(true, ChipKind::Silent));
    host.start(runVorbix);
    host.runFor(2000);
    ASSERT_FALSE(host.finished());
    EXPECT_EQ(host.console(), "");
    const Vga& vga = host.machine().vga;
    // Bit 5 of sequencer register 01h blanks the screen; CRTC 01h at 59h ends the display after 90
    // character clocks, 720 pixels at 8 each.
    EXPECT_EQ(vga.seq(0x01) & 0x20, 0) << "display on";
    EXPECT_EQ(vga.crtc(0x01), 0x59) << "720-pixel timing";
    EXPECT_NEAR(vga.frameRateHz(), 59.2, 0.3);
    // The fade reached the target palette: colour 7 and the white pointer.
    EXPECT_EQ(vga.dac(7), (DacColour{57, 57, 63}));
    EXPECT_EQ(vga.dac(8), (DacColour{63, 63, 63}));
    EXPECT_EQ(host.machine().mouse.maxX(), 708);
    // The limit 697 is the last of the virtual screen's 698 lines, so the pointer can reach every
    // line.
    EXPECT_EQ(host.machine().mouse.maxY(), 697);
}

}  // namespace
}  // namespace vx
