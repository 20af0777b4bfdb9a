#include <gtest/gtest.h>

#include <cstring>

#include "platform/headless/headless_host.h"
#include "shell/tracker.h"
#include "support/tracker_rig.h"

namespace vx {
namespace {

constexpr BiosKey kEscape{0x01, 0x1B};
constexpr BiosKey kEnter{0x1C, 0x0D};  // answers the quit question with yes

// The real program on a headless PC.
struct RunningTracker {
    test::TempFolder folder;
    HeadlessHost host{test::headlessConfig(folder.path())};

    RunningTracker() {
        // Something on the text screen the program was started from.
        uint8_t* text = host.machine().vga.textMemory();
        std::memcpy(text, "C\x07:\x07\\\x07>\x07", 8);
        host.machine().vga.setTextCursor({5, 4});
        host.start(runVorbix);
        host.runFor(2000);  // start-up and fade-in
    }
};

TEST(Quit, EscapePutsTheTextScreenAndCursorBackAndEndsWithZero) {
    RunningTracker run;
    ASSERT_FALSE(run.host.finished());
    run.host.pressKey(kEscape.scan, kEscape.character);
    run.host.pressKey(kEnter.scan, kEnter.character);
    run.host.runFor(2000);
    ASSERT_TRUE(run.host.finished());
    EXPECT_EQ(run.host.exitCode(), 0);
    const Vga& vga = run.host.machine().vga;
    EXPECT_EQ(vga.mode(), 0x03);
    EXPECT_EQ(std::memcmp(vga.textMemory(), "C\x07:\x07\\\x07>\x07", 8), 0);
    EXPECT_EQ(vga.textCursor(), (TextCursor{5, 4}));
    EXPECT_EQ(vga.seq(0x01) & 0x20, 0) << "display on again";
    EXPECT_EQ(run.host.machine().mouse.maxX(), 639) << "mouse driver reset";
    EXPECT_EQ(run.host.console(), "") << "nothing printed";
}

TEST(Quit, ShutdownSilencesTheChipAndFadesOutFirst) {
    RunningTracker run;
    const size_t before = run.host.opl2Log().size();
    run.host.pressKey(kEscape.scan, kEscape.character);
    run.host.pressKey(kEnter.scan, kEnter.character);
    run.host.runFor(2000);
    ASSERT_TRUE(run.host.finished());
    const auto& log = run.host.opl2Log();
    // A detection's timer preset, then every register reset.
    ASSERT_EQ(log.size() - before, 1u + 255u + 1u);
    EXPECT_EQ(log[before].reg, 0x02);
    EXPECT_EQ(log.back().reg, 0x01);
    EXPECT_EQ(log.back().value, 0x20);
    // The fade out left the DAC black before text mode came back... the
    // mode set then loads its own palette, so look at the time it took:
    // 16 retraces at about 59 Hz.
    EXPECT_GE(run.host.nowNs(), 2'000'000'000u + 250'000'000u);
}

TEST(Quit, TheWindowsCloseButtonQuitsLikeEscape) {
    RunningTracker run;
    run.host.machine().requestClose();
    run.host.runFor(200);
    ASSERT_FALSE(run.host.finished()) << "the close button asks first";
    run.host.pressKey(kEnter.scan, kEnter.character);
    run.host.runFor(2000);
    ASSERT_TRUE(run.host.finished());
    EXPECT_EQ(run.host.exitCode(), 0);
}

TEST(MainLoop, AKeyPressedWhileAMouseButtonIsHeldIsReadAndDropped) {
    RunningTracker run;
    run.host.setMouseButtons(2);  // right button
    run.host.runFor(50);          // a pass has seen it
    run.host.pressKey(kEscape.scan, kEscape.character);
    run.host.runFor(200);
    EXPECT_FALSE(run.host.finished()) << "Escape was dropped";
    EXPECT_EQ(run.host.machine().keyboard.buffered(), 0u) << "but taken from the buffer";
    run.host.setMouseButtons(0);
    run.host.runFor(200);
    EXPECT_FALSE(run.host.finished());
    run.host.pressKey(kEscape.scan, kEscape.character);
    run.host.pressKey(kEnter.scan, kEnter.character);
    run.host.runFor(2000);
    EXPECT_TRUE(run.host.finished());
}

TEST(MainLoop, ThePointerFollowsTheMouseAndTheWindowScrolls) {
    RunningTracker run;
    Machine& pc = run.host.machine();
    pc.mouse.setPosition(100, 697);
    run.host.runFor(50);
    const uint16_t start = static_cast<uint16_t>(pc.vga.crtc(0x0C) << 8 | pc.vga.crtc(0x0D));
    EXPECT_EQ(start, 218 * 90) << "last line of the virtual screen at the bottom";
    // The pointer's hot spot in plane 3, and nothing of it in planes 0-2.
    const uint32_t at = 697 * 90 + 100 / 8;
    EXPECT_EQ(pc.vga.plane(3)[at], 0x80 >> (100 % 8));
    pc.mouse.setPosition(100, 0);
    run.host.runFor(50);
    EXPECT_EQ(pc.vga.crtc(0x0C), 0);
    EXPECT_EQ(pc.vga.crtc(0x0D), 0);
    EXPECT_EQ(pc.vga.plane(3)[at], 0) << "erased at the old place";
}

TEST(MainLoop, IdleProgramLetsVirtualTimeRunWithoutSpinning) {
    // An idle main loop gets through a second of virtual time in a few
    // hundred polls: the host sleeps until the next timer tick when a whole
    // pass saw nothing new, instead of letting the loop spin.
    RunningTracker run;
    const uint64_t polls = run.host.polls();
    run.host.runFor(1000);
    EXPECT_FALSE(run.host.finished());
    EXPECT_LT(run.host.polls() - polls, 1000u);
    EXPECT_GT(run.host.polls() - polls, 0u);
}

}  // namespace
}  // namespace vx
