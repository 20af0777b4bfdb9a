/*
 * Checks the help page that F1 puts over the main screen: its table of lines and their heights,
 * the bytes it draws into plane 3, its colour, and that any key brings back the main screen, the
 * window position, the pointer and the edit-mode colour as they were. After each key the tests
 * wait kFades / 2, so the fades of one change are over before anything is read. Video memory is
 * read at 90 bytes per row, each byte holding eight pixels of a 720-pixel line.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "screen/font.h"
#include "shell/help_page.h"
#include "ui_fixture.h"

namespace vx {
namespace {

using namespace test::keys;
using test::RunningVorbix;

// The page takes two fades to show and two to leave.
constexpr double kFades = 1200;

bool framesEqual(const Frame& a, const Frame& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

TEST(HelpPage, EveryLineAtItsPlace) {
    constexpr int kLineY[37] = {6,   16,  26,  44,  58,  73,  85,  99,  113, 128, 140, 152, 164,
                                176, 188, 200, 212, 224, 238, 252, 267, 279, 291, 303, 315, 327,
                                339, 351, 365, 377, 388, 399, 410, 421, 432, 443, 465};
    constexpr int kRules[] = {3, 7, 18, 36};
    // y starts at the first line's 6 and grows by each line's advance; the last line starts at 465
    // and advances 14, ending at 479.
    int y = 6, n = 0;
    for (const HelpLine* line = kHelpLines; line->kind != HelpLine::kEnd; ++line, ++n) {
        // Stops before kLineY is indexed past its 37 entries if the list runs long.
        ASSERT_LT(n, 37);
        EXPECT_EQ(y, kLineY[n]) << "line " << n + 1;
        // Centred lines are the first nine, those at indexes 18 and 19, and the last one; all
        // others start from the left.
        EXPECT_EQ(line->kind, n < 9 || n == 18 || n == 19 || n == 36 ? HelpLine::kCentred : HelpLine::kFromLeft)
            << "line " << n + 1;
        y += line->advance;
    }
    EXPECT_EQ(n, 37);
    EXPECT_EQ(y, 465 + 14);
    // Indexes 0..2 are the 43-character banner; kRules holds the indexes of the 83-character
    // rules, the last line among them.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(std::strlen(kHelpLines[n].text), 43u) << "banner line " << n + 1;
    for (int n : kRules)
        EXPECT_EQ(std::strlen(kHelpLines[n].text), 83u) << "rule, line " << n + 1;
    EXPECT_NE(std::strstr(kHelpLines[1].text, "V O R B I X"), nullptr);
}

TEST(HelpPage, ShowsItsTextInPlaneThreeWithAShadow) {
    RunningVorbix run;
    run.moveTo(600, 400);
    run.key(kF1, kFades / 2);
    const Vga& vga = run.vga();
    // Line 4, a rule of 83 characters: x = 360 - 332 = 28, text from byte 3 (x 24).
    const uint8_t* rule = glyph(0xC4) + kFirstDrawnRow;
    for (int r = 0; r < kDrawnRows; ++r) {
        EXPECT_EQ(vga.plane(3)[size_t(44 + r) * 90 + 3], rule[r]) << "row " << r;
        EXPECT_EQ(vga.plane(3)[size_t(44 + r) * 90 + 2], 0) << "nothing left of it";
    }
    // Line 10, from x = 10 rounded down to 8: "[SHIFT]+..." at byte 1.
    const uint8_t* bracket = glyph('[') + kFirstDrawnRow;
    for (int r = 0; r < kDrawnRows; ++r)
        EXPECT_EQ(vga.plane(3)[size_t(128 + r) * 90 + 1], bracket[r]);
    // A display start of 0 in CRTC 0Ch and 0Dh shows that the page sits at the top of video
    // memory.
    EXPECT_EQ(vga.crtc(0x0C), 0);
    EXPECT_EQ(vga.crtc(0x0D), 0);
    EXPECT_EQ(vga.dac(8), (DacColour{61, 62, 63}));
}

TEST(HelpPage, ThePageAsDrawn) {
    RunningVorbix run;
    run.moveTo(600, 400);
    run.key(kF1, kFades / 2);
    test::expectGolden(run.host.frame(), "help_page");
}

TEST(HelpPage, AnyKeyBringsBackTheSameScreenAndDoesNothingElse) {
    for (BiosKey key : {kEscape, kF1, character('a'), kEnter}) {
        SCOPED_TRACE(testing::Message() << "scan " << int(key.scan));
        RunningVorbix run;
        run.moveTo(600, 400);
        const Frame before = run.host.frame();
        run.key(kF1, kFades / 2);
        run.key(key, kFades / 2);
        EXPECT_FALSE(run.host.finished());
        // The key that closes the page is not left in the buffer for the main screen to act on.
        EXPECT_EQ(run.pc().keyboard.buffered(), 0u);
        EXPECT_TRUE(framesEqual(before, run.host.frame())) << "the main screen as it was, pointer included";
        EXPECT_EQ(run.t().editor.currentInstrument, 0);
    }
}

TEST(HelpPage, MouseClicksOnThePageDoNothing) {
    RunningVorbix run;
    run.moveTo(600, 400);
    run.key(kF1, kFades / 2);
    run.click(50, 180);  // where "Play song" is on the main screen
    run.click(0, 0);
    run.key(character(' '), kFades / 2);
    EXPECT_FALSE(run.host.finished());
    // Play still 0 shows that the click where "Play song" sits on the main screen never reached
    // it.
    EXPECT_EQ(run.t().play.playing, 0);
}

TEST(HelpPage, TheWindowAndThePointerComeBackWhereTheyWere) {
    RunningVorbix run;
    run.moveTo(600, 697);
    ASSERT_EQ(run.t().screen.scrollTop, 218);
    run.key(kF1, kFades / 2);
    EXPECT_EQ(run.vga().crtc(0x0C), 0) << "the page shows the top of the virtual screen";
    run.key(kEnter, kFades / 2);
    // Start address from CRTC 0Ch (high byte) and 0Dh (low byte); 218 rows of 90 bytes give 19620.
    const uint16_t start = uint16_t(run.vga().crtc(0x0C) << 8 | run.vga().crtc(0x0D));
    EXPECT_EQ(start, 218 * 90);
    // At x 600 the byte is 600 / 8 = 75 and the bit is 0x80 >> 0, which shows the pointer's hot
    // spot drawn back into row 697.
    EXPECT_EQ(run.vga().plane(3)[697 * 90 + 600 / 8], 0x80 >> (600 % 8)) << "the pointer's hot spot";
}

TEST(HelpPage, EditModeKeepsItsRedPointerAcrossThePage) {
    RunningVorbix run;
    run.key(kShiftTab);
    // Colour 8 is the pointer's colour, red in edit mode, and the page takes it over for its text.
    ASSERT_EQ(run.vga().dac(8), (DacColour{63, 0, 0}));
    run.key(kF1, kFades / 2);
    EXPECT_EQ(run.vga().dac(8), (DacColour{61, 62, 63})) << "the page's text is near white";
    run.key(kEnter, kFades / 2);
    EXPECT_EQ(run.vga().dac(8), (DacColour{63, 0, 0}));
    // The target palette keeps the red as well, not only the DAC.
    EXPECT_EQ(run.t().screen.targetPalette[8], kPointerRed);
}

}  // namespace
}  // namespace vx
