/*
 * Tests the planar drawing routines by comparing the screen after a drawing with a snapshot taken
 * before it. expectPixels walks a window a little larger than the drawing and asks a model for
 * each pixel's expected colour, given its old colour. withPlanes models writes that touch only
 * some planes, so bit 8 (plane 3) can be checked as preserved. Rectangles, lines, boxes, textures,
 * disabled, framed and pressed buttons are covered, together with the fixed pictures: the meter,
 * the textures and the muted cross.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "screen/buttons.h"
#include "screen/drawing.h"
#include "screen/pictures.h"
#include "screen_fixture.h"

namespace vx::test {
namespace {

// Every pixel of the area around a drawing: inside it must match `expected`,
// every other pixel and plane must be as before.
template <typename Expected>
void expectPixels(const Planes& before, const Vga& vga, int x0, int y0, int x1, int y1, Expected expected) {
    // The window is clipped to x 0..719 and y ≥ 0, because some cases sit on the screen's edge,
    // such as OnePixel at x 719.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, 719);
    y0 = std::max(y0, 0);
    // Reporting stops after ten wrong pixels, so one broken drawing does not flood the output.
    int failures = 0;
    for (int y = y0; y <= y1 && failures < 10; ++y)
        for (int x = x0; x <= x1 && failures < 10; ++x) {
            const uint8_t want = expected(x, y, colourAt(before, x, y));
            const uint8_t got = colourAt(vga, x, y);
            if (want != got) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got) << ", expected " << int(want);
                ++failures;
            }
        }
}

// Bits of colour inside the plane mask replace those of old, and the rest of old is kept. For
// example, old 5 with colour 0xFF and planes 0x02 gives (5 & ~2) | 2 = 7.
uint8_t withPlanes(uint8_t old, uint8_t colour, uint8_t planes) {
    return uint8_t((old & ~planes) | (colour & planes));
}

struct RectCase {
    const char* name;
    int x, y, width, height;
    uint8_t colour, planes;
};

class FillRect : public ScreenTest, public testing::WithParamInterface<RectCase> {};

TEST_P(FillRect, ChangesExactlyTheMaskedPlanesOfItsPixels) {
    const RectCase& c = GetParam();
    const Planes before = snapshot(vga());
    fillRect(t(), c.x, c.y, c.width, c.height, c.colour, c.planes);
    // The window reaches 16 pixels past each side, covering the neighbouring bytes of 8 pixels,
    // and two lines above and below.
    expectPixels(before, vga(), c.x - 16, c.y - 2, c.x + c.width + 16, c.y + c.height + 2,
                 [&](int x, int y, uint8_t old) {
                     const bool inside = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
                     // Only planes in kPicturePlanes may change; the NeverPlaneThree case asks for
                     // 0x0F and expects that mask to apply.
                     return inside ? withPlanes(old, c.colour, c.planes & kPicturePlanes) : old;
                 });
}

// The cases cover a run inside one byte (139..141), whole aligned bytes, ragged ends, a run ending
// on a byte edge (13 + 11 = 24), a single pixel at the right and bottom corner, and partial plane
// masks.
INSTANTIATE_TEST_SUITE_P(Shapes, FillRect,
                         testing::Values(RectCase{"InsideOneByte", 139, 40, 3, 5, 5, 7},
                                         RectCase{"AlignedWholeBytes", 48, 20, 64, 3, 6, 7},
                                         RectCase{"RaggedBothEnds", 21, 60, 45, 4, 3, 7},
                                         RectCase{"EndsOnByteEdge", 13, 9, 11, 2, 1, 7},
                                         RectCase{"OnePixel", 719, 697, 1, 1, 7, 7},
                                         RectCase{"PlaneOneOnlyKeepsTheOthers", 432, 54, 240, 12, 0xFF, 0x02},
                                         RectCase{"ClearTextPlanes", 77, 100, 50, 6, 0, 0x06},
                                         RectCase{"NeverPlaneThree", 30, 30, 20, 4, 0x0F, 0x0F}),
                         [](const testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, VerticalLineIsOnePixelWide) {
    const Planes before = snapshot(vga());
    drawVLine(t(), 45, 10, 7, 5);
    expectPixels(before, vga(), 30, 5, 60, 20,
                 [](int x, int y, uint8_t old) { return x == 45 && y >= 10 && y < 17 ? withPlanes(old, 5, 7) : old; });
}

struct BoxCase {
    const char* name;
    Box box;
};

class DrawBox : public ScreenTest, public testing::WithParamInterface<BoxCase> {};

// Checks come in order: the top-right corner keeps the fill, then the bottom row and right column
// are dark, then the top row and left column are light. The bottom-left corner is therefore dark,
// not light.
TEST_P(DrawBox, LightTopLeftDarkBottomRightAndNoEdgeOnTheTopRightCorner) {
    const Box& b = GetParam().box;
    const Planes before = snapshot(vga());
    drawBox(t(), b);
    const int right = b.x + b.width - 1, bottom = b.y + b.height - 1;
    // With kBoxNoFill the inside keeps its old colours, so only the edges change.
    const uint8_t fill = b.style & kBoxFillMask;
    expectPixels(before, vga(), b.x - 9, b.y - 2, right + 9, bottom + 2, [&](int x, int y, uint8_t old) {
        const bool inside = x >= b.x && x <= right && y >= b.y && y <= bottom;
        if (!inside)
            return old;
        const uint8_t filled = fill == kBoxNoFill ? old : withPlanes(old, fill, 7);
        if (x == right && y == b.y)
            return filled;  // no edge reaches it
        if (y == bottom || x == right)
            return withPlanes(old, b.dark, 7);
        if (y == b.y || x == b.x)
            return withPlanes(old, b.light, 7);
        return filled;
    });
}

INSTANTIATE_TEST_SUITE_P(Styles, DrawBox,
                         testing::Values(BoxCase{"FilledSunken", {0, 38, 230, 68, 36, 1, 5}},
                                         BoxCase{"OutlineOnly", {kBoxNoFill, 307, 76, 110, 83, 0, 6}},
                                         BoxCase{"FilledColourFour", {4, 13, 7, 19, 9, 7, 2}}),
                         [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, ButtonTextureRunsOnPastTheTextureForTallFaces) {
    // A face of 16 x 50 reads rows of 6 bytes: line 49 takes bytes 294 and 295.
    fillButtonTexture(t(), 681, 101, 16, 50);
    const PlanarPicture& texture = buttonTexture();
    for (int p = 0; p < 3; ++p)
        for (int line = 0; line < 50; ++line)
            for (int k = 0; k < 2; ++k)
                ASSERT_EQ(vga().plane(p)[(101 + line) * 90 + 681 / 8 + k], texture.plane(p)[6 * line + k])
                    << "plane " << p << " line " << line << " byte " << k;
}

TEST_F(ScreenTest, BackgroundRepeatsItsTextureFromTheTopLeftAndSparesPlaneThree) {
    const Planes before = snapshot(vga());
    fillBackground(t());
    const PlanarPicture& texture = backgroundTexture();
    for (int y : {0, 47, 48, 300, 697, 719})
        for (int x : {0, 7, 47, 48, 95, 401, 719}) {
            // The texture repeats every 48 pixels from (0, 0); x 401 reads texture column 401 % 48
            // = 17.
            EXPECT_EQ(colourAt(vga(), x, y) & 7, texture.colourAt(x % 48, y % 48)) << x << ", " << y;
            EXPECT_EQ(colourAt(vga(), x, y) & 8, colourAt(before, x, y) & 8) << x << ", " << y;
        }
}

// The button as drawn enabled and disabled differ exactly in the
// checkerboard: black where x + line is odd, over the whole bytes of the face.
TEST_F(ScreenTest, DisabledButtonIsDimmedByABlackCheckerboard) {
    Button button = initialMainButtons()[kButtonSaveInstrument];
    button.setDisabled(false);
    drawButton(t(), button);
    const Planes enabled = snapshot(vga());
    button.setDisabled(true);
    drawButton(t(), button);
    const Box& b = button.box;
    // The checkerboard covers whole bytes from b.x rounded down. For example, b.x 13 with width 20
    // gives firstX 8 and lastX 8 + 16 - 1 = 23.
    const int firstX = b.x / 8 * 8, lastX = firstX + b.width / 8 * 8 - 1;
    int blackened = 0;
    expectPixels(enabled, vga(), b.x - 3, b.y - 3, b.x + b.width + 3, b.y + b.height + 3,
                 [&](int x, int y, uint8_t old) {
                     const int line = y - b.y;
                     const bool dimmed = line >= 0 && line < b.height && x >= firstX && x <= lastX && (x + line) % 2;
                     if (dimmed && (old & 7))
                         ++blackened;
                     // Dimmed pixels lose planes 0..2 and keep plane 3.
                     return dimmed ? uint8_t(old & 8) : old;
                 });
    // Guards against a vacuous pass: more than a quarter of the face must have gone from a colour
    // to black.
    EXPECT_GT(blackened, b.width * b.height / 4) << "the face was mostly black before dimming";
}

TEST_F(ScreenTest, ButtonHasABlackFrameOutsideAndItsCaptionInColourSeven) {
    const Button& button = initialMainButtons()[kButtonStop];
    drawButton(t(), button);
    const Box& b = button.box;
    // The frame lies one pixel outside the box on every side and is black in planes 0..2.
    for (int x = b.x - 1; x <= b.x + b.width; ++x) {
        EXPECT_EQ(colourAt(vga(), x, b.y - 1) & 7, 0) << x;
        EXPECT_EQ(colourAt(vga(), x, b.y + b.height) & 7, 0) << x;
    }
    for (int y = b.y - 1; y <= b.y + b.height; ++y) {
        EXPECT_EQ(colourAt(vga(), b.x - 1, y) & 7, 0) << y;
        EXPECT_EQ(colourAt(vga(), b.x + b.width, y) & 7, 0) << y;
    }
    // "Stop" is centred: 4 characters from x + (88 - 32) / 2, y + (20 - 10) / 2.
    int lit = 0;
    for (int y = b.y + 5; y < b.y + 16; ++y)
        for (int x = b.x + 28; x < b.x + 60; ++x)
            lit += (colourAt(vga(), x, y) & 7) == 7;
    // The caption area must hold more than 40 pixels of colour 7.
    EXPECT_GT(lit, 40);
    // The face left of the caption holds no black; the button texture uses only colours 1..7, as
    // tested below.
    for (int y = b.y + 5; y < b.y + 16; ++y)
        for (int x = b.x + 1; x < b.x + 24; ++x)
            EXPECT_NE(colourAt(vga(), x, y) & 7, 0) << "no caption left of it";
}

TEST_F(ScreenTest, PressedAndRaisedLooksSwapTheEdgeColoursOnly) {
    const Button& button = initialMainButtons()[kButtonPlaySong];
    drawButton(t(), button);
    const Planes raised = snapshot(vga());
    drawButtonLook(t(), button, ButtonLook::Pressed);
    const Box& b = button.box;
    const int right = b.x + b.width - 1, bottom = b.y + b.height - 1;
    // Pressing changes only the edges: the top and left go to 0 and the bottom and right to 7,
    // while the top-right corner and the inside stay as raised.
    expectPixels(raised, vga(), b.x - 2, b.y - 2, right + 2, bottom + 2, [&](int x, int y, uint8_t old) {
        const bool inside = x >= b.x && x <= right && y >= b.y && y <= bottom;
        if (!inside || (x == right && y == b.y))
            return old;
        if (y == bottom || x == right)
            return withPlanes(old, 7, 7);
        if (y == b.y || x == b.x)
            return withPlanes(old, 0, 7);
        return old;
    });
    drawButtonLook(t(), button, ButtonLook::Raised);
    // Drawing the raised look again must give back the snapshot exactly.
    EXPECT_TRUE(snapshot(vga()) == raised) << "raising again restores the first drawing";
}

TEST(Pictures, MeterPictureIsEightBlocksOfFourLines) {
    const PlanarPicture& meter = meterPicture();
    // Fill colours per block from the top, two blocks each of 6, 5, 4 and 3.
    constexpr uint8_t kFill[8] = {6, 6, 5, 5, 4, 4, 3, 3};
    for (int block = 0; block < 8; ++block) {
        const int y = 4 * block;
        // Each block has a top line of 7 ending in 3, two fill lines framed by 7 on the left and 2
        // on the right, and a bottom line of 3 followed by 2s.
        const uint8_t rows[4][8] = {
            {7, 7, 7, 7, 7, 7, 7, 3},
            {7, kFill[block], kFill[block], kFill[block], kFill[block], kFill[block], kFill[block], 2},
            {7, kFill[block], kFill[block], kFill[block], kFill[block], kFill[block], kFill[block], 2},
            {3, 2, 2, 2, 2, 2, 2, 2},
        };
        for (int line = 0; line < 4; ++line)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(meter.colourAt(x, y + line), rows[line][x])
                    << "block " << block << " line " << line << " x " << x;
    }
}

TEST(Pictures, ColoursStayInTheirRanges) {
    struct Range {
        const char* name;
        const PlanarPicture& picture;
        int lowest, highest;
    };
    const Range ranges[] = {
        {"background", backgroundTexture(), 1, 5},
        {"button", buttonTexture(), 1, 7},
        {"muted", mutedPicture(), 0, 7},
    };
    for (const Range& r : ranges) {
        int used[8] = {};
        for (int y = 0; y < r.picture.height; ++y)
            for (int x = 0; x < r.picture.widthBytes * 8; ++x)
                ++used[r.picture.colourAt(x, y)];
        for (int c = 0; c < 8; ++c)
            if (c < r.lowest || c > r.highest) {
                EXPECT_EQ(used[c], 0) << r.name << " uses colour " << c;
            }
        // A picture, not a flat fill: at least three shades.
        EXPECT_GE(std::count_if(std::begin(used), std::end(used), [](int n) { return n > 0; }), 3) << r.name;
    }
    EXPECT_EQ(logoPicture().widthBytes * 8, kLogoWidth);
    EXPECT_EQ(logoPicture().height, kLogoHeight);
    EXPECT_GE(buttonTexture().planes[0].size(), size_t(kButtonTexturePlaneBytes));
}

TEST(Pictures, MutedCrossRunsCornerToCornerOnBlack) {
    const PlanarPicture& muted = mutedPicture();
    // Along both diagonals: lit; at the middle of each edge away from the cross: black.
    for (int x : {2, 16, 32, 48, 61}) {
        // Points on the falling diagonal scaled to the picture's size; the rising diagonal mirrors
        // them vertically.
        const int y = x * kMutedHeight / kMutedWidth;
        EXPECT_NE(muted.colourAt(x, y), 0) << "falling diagonal at " << x;
        EXPECT_NE(muted.colourAt(x, kMutedHeight - 1 - y), 0) << "rising diagonal at " << x;
    }
    // The middles of the top, bottom, left and right edges lie away from both diagonals and must
    // be black.
    EXPECT_EQ(muted.colourAt(32, 0), 0);
    EXPECT_EQ(muted.colourAt(32, 31), 0);
    EXPECT_EQ(muted.colourAt(0, 16), 0);
    EXPECT_EQ(muted.colourAt(63, 16), 0);
}

}  // namespace
}  // namespace vx::test
