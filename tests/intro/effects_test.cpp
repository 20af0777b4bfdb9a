/*
 * Checks the intro's screen effects, each on a fresh IntroPc whose video memory is read back plane
 * by plane. swayLogo turns EffectState::swayIndex into a CRTC start address and a panning value.
 * drawPlasma and drawBars draw from phases and start colours that they advance in the same
 * EffectState, so tests that span frames keep one state across calls. The logo, the bar and the
 * credit stamp are compared at fixed memory places against the assets and plain reference
 * formulas.
 */
#include <gtest/gtest.h>

#include <vector>

#include "intro/assets.h"
#include "intro/effects.h"
#include "intro_fixture.h"

namespace vx::test {
namespace {

using namespace intro;

struct SwayCase {
    uint8_t index;
    uint16_t startAddress;
    uint8_t panning;
};

TEST(IntroSway, StartAddressAndPanningFollowTheSwayTable) {
    IntroPc p;
    // Indexes 0 and 128 give one address and 255 gives one below it, so the table is read at
    // swayIndex and wraps with the byte.
    for (const SwayCase& c :
         {SwayCase{0, 0x6428, 0}, SwayCase{128, 0x6428, 0}, SwayCase{64, 0x6450, 0}, SwayCase{192, 0x6400, 0},
          SwayCase{1, 0x6429, 0}, SwayCase{7, 0x642E, 6}, SwayCase{255, 0x6427, 0}, SwayCase{100, 0x6441, 4}}) {
        EffectState fx;
        fx.swayIndex = c.index;
        swayLogo(p.pc(), fx);
        const Vga& vga = p.pc().vga;
        // CRTC registers 0Ch and 0Dh hold the high and low bytes of the start address; attribute
        // register 13h holds the horizontal pixel panning.
        EXPECT_EQ(vga.crtc(0x0C) << 8 | vga.crtc(0x0D), c.startAddress) << "index " << int(c.index);
        EXPECT_EQ(vga.attr(0x13), c.panning) << "index " << int(c.index);
        EXPECT_EQ(fx.swayIndex, uint8_t(c.index + 1));
        EXPECT_TRUE(vga.inVerticalRetrace()) << "the panning goes in during the retrace";
    }
}

TEST(IntroSway, EachCallTakesOneDisplayedFrame) {
    IntroPc p;
    EffectState fx;
    // This first call stays out of the timing, so the 30 timed calls start from where a call ends.
    swayLogo(p.pc(), fx);
    const uint64_t start = p.host.nowNs();
    for (int i = 0; i < 30; ++i)
        swayLogo(p.pc(), fx);
    // Elapsed seconds times the frame rate gives a count of frames, which must be 30 to within a
    // tenth of a frame.
    const double frames = double(p.host.nowNs() - start) / 1e9 * p.pc().vga.frameRateHz();
    EXPECT_NEAR(frames, 30.0, 0.1);
}

TEST(IntroLogo, LandsAtPixels220To539OfLines160To239InEveryPlane) {
    IntroPc p;
    drawIntroLogo(p.pc());
    const LogoPicture& logo = logoPicture();
    for (int row : {0, 13, 40, 79})
        for (int x = 0; x < kLogoWidth; ++x)
            ASSERT_EQ(p.pixel(220 + x, 160 + row), logo[row * kLogoWidth + x]) << "row " << row << " x " << x;
    for (int x : {0, 219, 540, 639})
        EXPECT_EQ(p.pixel(x, 200), 0);
}

// The plasma as the effect describes it, one pixel at a time.
int referencePlasmaSum(const EffectState& fx, int x, int y) {
    const auto& sine = plasmaSine();
    auto A = [&](int i) { return int(sine[i & 0xFF]); };
    // B reads the table 64 entries past the wrapped index, so it reaches entries 64 to 319.
    auto B = [&](int i) { return int(sine[(i & 0xFF) + 64]); };
    const int a = A(fx.p1 + y), b = B(fx.p2 + y);
    return (A(x + a) + A(y + b) + A(y + b + x + fx.p3) + B(2 * y + b + fx.p4)) & 0xFF;
}

// The colour is the sum halved, but sums 0 and 1 both give 1: a sum of 200 shows 100 and a sum of
// 255 shows 127.
TEST(IntroPlasma, ColoursStayIn1To127AndASumOf0Or1GivesColour1) {
    IntroPc p;
    EffectState fx;
    int lowSums = 0;
    for (int frame = 0; frame < 256; ++frame) {
        // drawPlasma moves the phases, so the reference needs the state from before the call.
        const EffectState before = fx;
        // Map mask 0Fh opens all four planes, not just the pair that selectPlanePair would pick.
        p.pc().outw(0x3C4, 0x0F02);
        drawPlasma(p.pc(), fx);
        for (int y = 0; y < kPlasmaRows; ++y)
            for (int x = 0; x < 80; ++x) {
                const uint8_t colour = p.pixel(4 * x, 2 * y);
                ASSERT_GE(colour, 1);
                ASSERT_LE(colour, 127);
                ASSERT_EQ(colour, p.pixel(4 * x + 2, 2 * y + 1)) << "both lines, every plane";
                const int sum = referencePlasmaSum(before, x, y);
                if (sum <= 1) {
                    ++lowSums;
                    ASSERT_EQ(colour, 1) << "frame " << frame << " x " << x << " y " << y;
                } else {
                    ASSERT_EQ(colour, sum / 2) << "frame " << frame << " x " << x << " y " << y;
                }
            }
    }
    EXPECT_GT(lowSums, 0) << "no sum of 0 or 1 was met";
    EXPECT_EQ(p.pixel(0, 132), 0) << "nothing below line 131";
}

TEST(IntroPlasma, PhasesMoveOnEachFrame) {
    IntroPc p;
    EffectState fx;
    drawPlasma(p.pc(), fx);
    EXPECT_EQ(fx.p1, 111);
    EXPECT_EQ(fx.p2, 188);
    EXPECT_EQ(fx.p3, 155);
    EXPECT_EQ(fx.p4, 209);
    // At the edges of the byte the steps show: p1 moves +1, p3 moves +2 and p4 moves −1, each
    // wrapping.
    fx.p1 = fx.p2 = fx.p3 = 255;
    fx.p4 = 0;
    drawPlasma(p.pc(), fx);
    EXPECT_EQ(fx.p1, 0);
    EXPECT_EQ(fx.p3, 1);
    EXPECT_EQ(fx.p4, 255);
}

TEST(IntroPlasma, PlanesOneAndThreeOnOneFrameZeroAndTwoOnTheNext) {
    IntroPc p;
    EffectState fx;
    auto planeTouched = [&](int plane) { return p.pc().vga.plane(plane)[0] != 0; };
    selectPlanePair(p.pc(), fx);
    drawPlasma(p.pc(), fx);
    EXPECT_FALSE(planeTouched(0));
    EXPECT_TRUE(planeTouched(1));
    EXPECT_FALSE(planeTouched(2));
    EXPECT_TRUE(planeTouched(3));
    selectPlanePair(p.pc(), fx);
    drawPlasma(p.pc(), fx);
    EXPECT_TRUE(planeTouched(0));
    EXPECT_TRUE(planeTouched(2));
    // The map-mask word 0A02h names planes 1 and 3, which is the pair of the first frame.
    EXPECT_EQ(fx.planePair, 0x0A02);
}

struct BarCase {
    uint8_t start;
    int8_t step;
    std::vector<uint8_t> firstBytes;
};

TEST(IntroBar, ColoursBounceBetweenE0hAndEFhAlongTheLine) {
    // The colour moves by step at each byte and turns on reaching E0h or EFh: from EFh by −2 it
    // runs down to E1h, then gives E0h instead of DFh, then E2h.
    const BarCase cases[] = {
        {0xEF, -2, {0xEF, 0xED, 0xEB, 0xE9, 0xE7, 0xE5, 0xE3, 0xE1, 0xE0, 0xE2, 0xE4}},
        {0xE0, 2, {0xE0, 0xE2, 0xE4, 0xE6, 0xE8, 0xEA, 0xEC, 0xEE, 0xEF, 0xED, 0xEB}},
        {0xE4, -2, {0xE4, 0xE2, 0xE0, 0xE2, 0xE4}},
        {0xE0, -2, {0xE0, 0xE0, 0xE2, 0xE4}},  // a start at the end turns only after the first step
    };
    for (const BarCase& c : cases) {
        IntroPc p;
        drawBar(p.pc(), 154, c.start, c.step);
        for (size_t b = 0; b < c.firstBytes.size(); ++b)
            for (int plane = 0; plane < 4; ++plane)
                EXPECT_EQ(p.pixel(int(4 * b) + plane, 154), c.firstBytes[b])
                    << "start " << std::hex << int(c.start) << " byte " << std::dec << b << " plane " << plane;
        for (int b = 0; b < 80; ++b) {
            EXPECT_GE(p.pixel(4 * b, 154), 0xE0);
            EXPECT_LE(p.pixel(4 * b, 154), 0xEF);
        }
        // Pixel 320 is byte 80, the first byte past the bar.
        EXPECT_EQ(p.pixel(320, 154), 0) << "80 bytes only";
        EXPECT_EQ(p.pixel(0, 153), 0);
    }
}

// The upper start colour steps by 2 each frame from EFh, meets E0h on frame 8 and EFh on frame 16.
// The lower bar mirrors it within the range, so an upper E2h shows a lower EDh.
TEST(IntroBars, StartColoursBounceFrameByFrameAndTheLowerBarMirrorsTheUpper) {
    struct Frame {
        int frame;
        uint8_t upperStart;
    };
    const Frame frames[] = {{0, 0xEF}, {1, 0xED}, {7, 0xE1}, {8, 0xE0}, {9, 0xE2}, {15, 0xEE}, {16, 0xEF}, {17, 0xED}};
    IntroPc p;
    EffectState fx;
    int done = 0;
    for (const Frame& f : frames) {
        // One state carries across the frames, which are drawn in order up to each listed frame.
        while (done < f.frame + 1) {
            drawBars(p.pc(), fx);
            ++done;
        }
        EXPECT_EQ(p.pixel(0, kUpperBarLine), f.upperStart) << "frame " << f.frame;
        EXPECT_EQ(p.pixel(0, kLowerBarLine), uint8_t(0xEF - (f.upperStart - 0xE0))) << "frame " << f.frame;
    }
}

TEST(IntroCreditStamp, CutsItsSetBitsOutInColourZeroAndLeavesTheRest) {
    IntroPc p;
    p.fillLines(110, 134, 77);
    drawCreditStamp(p.pc());
    const CreditStamp& stamp = creditStamp();
    for (int r = 0; r < kStampRows; ++r)
        for (int c = 1; c <= kStampColumns; ++c)
            EXPECT_EQ(p.pixel(288 + c - 1, 114 + r), stampBit(stamp, r, c) ? 0 : 77) << "row " << r << " column " << c;
    for (int x = 280; x < 330; ++x) {
        EXPECT_EQ(p.pixel(x, 113), 77);
        EXPECT_EQ(p.pixel(x, 131), 77);
    }
    EXPECT_EQ(p.pixel(287, 120), 77);
    EXPECT_EQ(p.pixel(319, 120), 77);
}

TEST(IntroCreditStamp, BitOneIsTheLastColumnAndBitZeroIsNeverDrawn) {
    struct Case {
        uint32_t word;
        int blackPixel;  // -1: none
    };
    // Bit n of a row word lands at pixel 319 − n, so bit 31 is at 288 and bit 1 is at 318; bit 0
    // is not drawn.
    const Case cases[] = {{0x80000000u, 288}, {0x00000002u, 318}, {0x00000004u, 317}, {0x00000001u, -1}};
    for (const Case& c : cases) {
        IntroPc p;
        p.fillLines(114, 130, 77);
        CreditStamp stamp{};
        stamp[3] = c.word;
        drawCreditStamp(p.pc(), stamp);
        for (int x = 284; x < 324; ++x)
            EXPECT_EQ(p.pixel(x, 117), x == c.blackPixel ? 0 : 77) << std::hex << c.word << std::dec << " x " << x;
        EXPECT_EQ(p.pixel(c.blackPixel < 0 ? 300 : c.blackPixel, 116), 77) << "only its own row";
    }
}

}  // namespace
}  // namespace vx::test
