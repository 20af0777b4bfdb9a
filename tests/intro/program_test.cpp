#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "intro/assets.h"
#include "intro/intro.h"
#include "platform/cp437.h"
#include "platform/headless/headless_host.h"
#include "platform/png_writer.h"
#include "support/golden_png.h"
#include "support/tracker_rig.h"

namespace vx::test {
namespace {

constexpr uint8_t kEscapeMake = 0x01, kEscapeBreak = 0x81;

// The whole program on a headless PC, measured in displayed frames.
class IntroProgram : public testing::Test {
  protected:
    IntroProgram() : host(headlessConfig(folder.path())) {
        host.start(runIntro);
        host.runFor(0.5);  // into the intro's screen mode, whose rate sets the frame length
        frameMs_ = 1000.0 / host.machine().vga.frameRateHz();
    }
    double frameMs() const { return frameMs_; }
    double elapsedMs() { return double(host.nowNs()) / 1e6; }
    // Runs to the middle of the given frame, counted from the start.
    void runToFrame(double frame) { host.runFor(frame * frameMs() - elapsedMs()); }
    // Frames until the program ends, at most `limit`.
    int framesUntilEnd(int limit) {
        int frames = 0;
        while (!host.finished() && frames < limit) {
            host.runFor(frameMs());
            ++frames;
        }
        return frames;
    }
    void pressEscape() { host.machine().keyboard.pushControllerByte(kEscapeMake); }

    TempFolder folder;
    HeadlessHost host;
    double frameMs_ = 0;
};

TEST_F(IntroProgram, FadesInToTheStoredPaletteAndKeepsRunningWithoutKeys) {
    runToFrame(5.5);
    const DacColour early = host.machine().vga.dac(32);
    EXPECT_GT(early.red, 0);
    EXPECT_LT(early.red, 62) << "still fading in";
    runToFrame(80.5);
    const intro::Palette& palette = intro::introPalette();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(host.machine().vga.dac(i), (DacColour{palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]}))
            << "entry " << i;
    runToFrame(400);
    EXPECT_FALSE(host.finished());
}

TEST_F(IntroProgram, EscapeDuringTheFadeInEndsAboutAsManyFramesLaterAfterAJumpToNearlyFullBrightness) {
    runToFrame(10.5);
    pressEscape();
    host.machine().keyboard.pushControllerByte(kEscapeBreak);
    host.runFor(frameMs());                               // the frame that reads the key
    host.runFor(frameMs());                               // the first frame of the fade-out
    const DacColour jumped = host.machine().vga.dac(32);  // stored (62, 0, 40)
    EXPECT_GE(jumped.red, 59);
    EXPECT_GE(jumped.blue, 37);
    const int frames = 2 + framesUntilEnd(100);
    EXPECT_TRUE(host.finished());
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 14);
    EXPECT_EQ(host.exitCode(), 0);
}

TEST_F(IntroProgram, EscapeAfterTheFadeInFadesToBlackThenLeavesTheAdvertisementInTextMode) {
    runToFrame(100.5);
    pressEscape();
    host.runFor(60 * frameMs());
    ASSERT_FALSE(host.finished()) << "a full fade-out takes 64 frames";
    EXPECT_LE(host.machine().vga.dac(32).red, 4);
    EXPECT_LE(framesUntilEnd(20), 6);
    ASSERT_TRUE(host.finished());
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_EQ(host.machine().vga.mode(), 0x03);
    EXPECT_EQ(host.machine().in(0x21), 0x00) << "every interrupt line enabled again";
    const std::string text(reinterpret_cast<const char*>(intro::exitText()));
    EXPECT_EQ(host.console(), cp437ToUtf8(text.substr(0, text.find('$'))));
}

TEST_F(IntroProgram, ClosingTheWindowEndsItLikeEscape) {
    runToFrame(100.5);
    host.machine().requestClose();
    EXPECT_GE(framesUntilEnd(100), 63);
    ASSERT_TRUE(host.finished());
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_NE(host.console().find("VORBIX team"), std::string::npos);
}

TEST_F(IntroProgram, AQuitRequestEndsItLikeEscape) {
    runToFrame(100.5);
    host.machine().requestQuit();
    EXPECT_GE(framesUntilEnd(100), 63);
    ASSERT_TRUE(host.finished());
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_NE(host.console().find("VORBIX team"), std::string::npos);
}

// Two intros in step, one of them given every kind of key but Escape.
TEST_F(IntroProgram, KeysOtherThanEscapeChangeNothing) {
    TempFolder otherFolder;
    HeadlessHost untouched(headlessConfig(otherFolder.path()));
    untouched.start(runIntro);
    untouched.runFor(0.5);
    auto bothRunFor = [&](double ms) {
        host.runFor(ms);
        untouched.runFor(ms);
    };
    bothRunFor(30 * frameMs());
    // Make and break codes of A, Enter, cursor up (E0h prefixed), space, and
    // a lone Escape break.
    const uint8_t otherKeys[] = {0x1E, 0x9E, 0x1C, 0x9C, 0xE0, 0x48, 0xE0, 0xC8, 0x39, 0xB9, kEscapeBreak};
    for (uint8_t byte : otherKeys) {
        host.machine().keyboard.pushControllerByte(byte);
        bothRunFor(frameMs());
    }
    host.pressKey(0x01, 0x1B);  // a BIOS key never arrives: IRQ1 is masked
    bothRunFor(frameMs());
    EXPECT_EQ(host.machine().keyboard.buffered(), 0u);
    bothRunFor(200 * frameMs());
    ASSERT_FALSE(host.finished());
    EXPECT_TRUE(host.frame().pixels == untouched.frame().pixels) << "the pictures differ";
}

TEST_F(IntroProgram, CreditStampShowsForTheFirst200FramesThenThePlasmaCoversIt) {
    auto stampPixelsBlack = [&] {
        int black = 0;
        for (int line = 114; line <= 130; ++line)
            for (int x = 288; x <= 318; ++x)
                black += host.machine().vga.plane(x % 4)[size_t(line * 160 + x / 4)] == 0;
        return black;
    };
    runToFrame(150.5);
    int stampBits = 0;
    for (uint32_t row : intro::creditStamp())
        stampBits += std::popcount(row);
    EXPECT_EQ(stampPixelsBlack(), stampBits);
    runToFrame(203.5);
    EXPECT_EQ(stampPixelsBlack(), 0);
}

// Golden pictures live in the source tree; VX_UPDATE_GOLDEN=1 rewrites them.
TEST_F(IntroProgram, FrameAfterTheFadeInMatchesTheGoldenPicture) {
    runToFrame(271.5);  // the logo near the middle, the second line nearly typed
    const Frame actual = host.frame();
    ASSERT_EQ(actual.width, 320);
    ASSERT_EQ(actual.height, 480);
    test::expectMatchesGolden(actual, "tests/intro/golden", "intro_frame");
}

}  // namespace
}  // namespace vx::test
