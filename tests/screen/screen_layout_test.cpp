#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/headless/headless_host.h"
#include "platform/png_writer.h"
#include "screen/pictures.h"
#include "screen/screen_layout.h"
#include "screen/video_mode.h"
#include "screen_fixture.h"
#include "shell/main_screen.h"
#include "support/golden_png.h"

namespace vx::test {
namespace {

constexpr int kVirtualWidth = 720, kVirtualHeight = 698;

// Golden pictures live in the source tree; VX_UPDATE_GOLDEN=1 rewrites them
// from what the program draws now, on purpose.
void expectMatchesGolden(const Frame& actual, const std::string& name) {
    test::expectMatchesGolden(actual, "tests/screen/golden", name);
}

// The program from its start to its main loop, with the fade-in finished.
class StartedProgram : public testing::Test {
  protected:
    StartedProgram() : host(headlessConfig(folder.path())) {
        host.start(runVorbix);
        host.runFor(3000);
    }
    Frame virtualScreen() {
        Frame frame;
        host.machine().vga.renderPlanes(frame, kVirtualWidth, kVirtualHeight, 0, 90);
        return frame;
    }

    TempFolder folder;
    HeadlessHost host;
};

TEST_F(StartedProgram, WindowMatchesTheGoldenPicture) {
    ASSERT_FALSE(host.finished());
    expectMatchesGolden(host.frame(), "main_screen");
}

TEST_F(StartedProgram, WholeVirtualScreenMatchesTheGoldenPicture) {
    ASSERT_FALSE(host.finished());
    expectMatchesGolden(virtualScreen(), "main_screen_virtual");
}

// Plane 3 holds nothing but the pointer, and moving the pointer over text,
// frames and buttons leaves planes 0 to 2 exactly as they were.
TEST_F(StartedProgram, PointerLivesInPlaneThreeAlone) {
    const Vga& vga = host.machine().vga;
    const Planes start = snapshot(vga);
    const auto pointer = host.machine().mouse.peek();
    int setBits = 0;
    for (size_t a = 0; a < 720 * 90; ++a) {
        if (!start[3][a])
            continue;
        const int y = int(a / 90), x = int(a % 90) * 8;
        EXPECT_TRUE(y >= pointer.y && y < pointer.y + 23 && x >= pointer.x / 8 * 8 && x < pointer.x / 8 * 8 + 24)
            << "plane 3 set at byte (" << x << ", " << y << "), the pointer is at (" << pointer.x << ", " << pointer.y
            << ")";
        setBits += __builtin_popcount(start[3][a]);
    }
    EXPECT_EQ(setBits, 127) << "the 23-line arrow has 127 pixels, all of them on screen here";

    for (auto [dx, dy] : {std::pair{-250, -150}, {133, 61}, {240, 90}, {-50, 300}, {17, -5}}) {
        host.moveMouse(dx, dy);
        host.runFor(30);
    }
    const Planes end = snapshot(vga);
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(end[size_t(p)] == start[size_t(p)]) << "plane " << p << " changed";
}

// The main screen drawn on its own, with two channels muted.
class DrawnScreen : public ScreenTest {
  protected:
    void SetUp() override {
        t().channelEnableMask = kAllChannelsEnabled & ~((1u << 0) | (1u << 7));
        initScreen(t());
    }
};

TEST_F(DrawnScreen, MutedChannelsShowTheMutedPictureAndTheOthersBlackMeters) {
    const PlanarPicture& muted = mutedPicture();
    for (int channel = 0; channel < 9; ++channel) {
        const bool isMuted = channel == 0 || channel == 7;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(colourAt(vga(), 40 + 72 * channel + x, 232 + y) & 7, isMuted ? muted.colourAt(x, y) : 0)
                    << "channel " << channel << " (" << x << ", " << y << ")";
    }
}

TEST_F(DrawnScreen, WelcomeMessageIsCellTextInTheStatusBox) {
    // Text planes only: the whole status line is colour 0 or 6.
    int ink = 0;
    for (int y = 171; y < 193; ++y)
        for (int x = 400; x < 656; ++x) {
            const uint8_t c = colourAt(vga(), x, y) & 7;
            ASSERT_TRUE(c == 0 || c == 6) << x << ", " << y;
            ink += c == 6;
        }
    EXPECT_GT(ink, 300);
    // The status box: light 1 on the left and top, dark 5 on the right and bottom.
    EXPECT_EQ(colourAt(vga(), 392, 180) & 7, 1);
    EXPECT_EQ(colourAt(vga(), 500, 169) & 7, 1);
    EXPECT_EQ(colourAt(vga(), 691, 180) & 7, 5);
    EXPECT_EQ(colourAt(vga(), 500, 193) & 7, 5);
    EXPECT_EQ(colourAt(vga(), 392, 193) & 7, 5) << "bottom-left corner is dark";
}

TEST_F(DrawnScreen, OnlySaveInstrIsDimmedAtStart) {
    // In a dimmed face the pixels whose x plus line is odd are all black.
    auto dimmed = [&](const Button& b) {
        for (int line = 0; line < b.box.height; ++line)
            for (int x = b.box.x / 8 * 8; x < b.box.x / 8 * 8 + b.box.width / 8 * 8; ++x)
                if ((x + line) % 2 && (colourAt(vga(), x, b.box.y + line) & 7))
                    return false;
        return true;
    };
    for (int n = 0; n < kMainButtonCount; ++n)
        EXPECT_EQ(dimmed(t().layout.buttons[size_t(n)]), n == kButtonSaveInstrument) << "button " << n;
}

TEST_F(DrawnScreen, InstrumentListOuterColumnsAreBlack) {
    for (int x : {0, 719})
        for (int y : {501, 564, 591, 654})
            EXPECT_EQ(colourAt(vga(), x, y) & 7, 0) << x << ", " << y;
    EXPECT_EQ(colourAt(vga(), 0, 500) & 7, 1) << "the boxes' top edges stay";
}

TEST_F(DrawnScreen, FileListHighlightTogglesPlaneOneUnderARow) {
    const Planes before = snapshot(vga());
    drawFileListHighlight(t(), 3);
    for (int y = 54 + 36; y < 54 + 48; ++y)
        for (int x = 432; x < 672; ++x)
            ASSERT_EQ(colourAt(vga(), x, y), colourAt(before, x, y) | 2) << x << ", " << y;
    EXPECT_EQ(colourAt(vga(), 431, 95), colourAt(before, 431, 95));
    EXPECT_EQ(colourAt(vga(), 672, 95), colourAt(before, 672, 95));
    eraseFileListHighlight(t(), 3);
    // The list is black, so taking the bit away gives the same picture again.
    EXPECT_TRUE(snapshot(vga()) == before);
}

}  // namespace
}  // namespace vx::test
