/*
 * Checks the text and font routines against a patterned VGA: each test snapshots the planes,
 * draws, then recomputes every pixel's expected colour from the glyph table and the old colour, so
 * a stray write to a pixel or plane fails. Cell text puts ink in planes 1 and 2 on whole bytes.
 * Pixel and outlined text set a colour from 0 to 7 at any x while keeping plane 3, and plane-3
 * text writes that plane alone. The font tests check which glyphs are blank, which differ from
 * their lookalikes, and that glyphs stay within the rows the routines draw.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screen/font.h"
#include "screen/status_line.h"
#include "screen/text.h"
#include "screen_fixture.h"

namespace vx::test {
namespace {

// Column 0 is the glyph byte's top bit, the leftmost pixel, matching the 7 - x % 8 bit order used
// by colourAt.
bool glyphPixel(uint8_t character, int row, int column) {
    return (glyph(character)[row] >> (7 - column)) & 1;
}

// Planes 1 and 2 of a cell at byte column `byteColumn` hold glyph rows 2..12,
// each `repeat` times; planes 0 and 3 are as before.
void expectCell(const Planes& before, const Vga& vga, int line, int byteColumn, uint8_t character, int repeat) {
    for (int r = 0; r < kDrawnRows * repeat; ++r)
        for (int column = 0; column < 8; ++column) {
            const int x = byteColumn * 8 + column, y = line + r;
            const bool ink = glyphPixel(character, kFirstDrawnRow + r / repeat, column);
            const uint8_t old = colourAt(before, x, y);
            // Mask 0x09 keeps planes 0 and 3 from before; planes 1 and 2 become 0x06 under ink and
            // 0 elsewhere, so a blank glyph clears them.
            const uint8_t want = uint8_t((old & 0x09) | (ink ? 0x06 : 0));
            ASSERT_EQ(colourAt(vga, x, y), want) << "character " << int(character) << " at (" << x << ", " << y << ")";
        }
}

TEST_F(ScreenTest, CellTextWritesPlanesOneAndTwoOnlyAndSkipsSpaces) {
    const Planes before = snapshot(vga());
    // Byte columns 20 to 23, pixels 160 to 191, get 'A', a space, FFh and ABh.
    drawCellText(t(), 300, 20, "A \xFF\xAB");
    const Planes after = snapshot(vga());
    expectCell(before, vga(), 300, 20, 'A', 1);
    expectCell(before, vga(), 300, 22, 0xFF, 1);  // FFh clears the cell
    expectCell(before, vga(), 300, 23, 0xAB, 1);
    for (int y = 299; y <= 312; ++y)
        for (int x = 21 * 8; x < 22 * 8; ++x)
            ASSERT_EQ(colourAt(after, x, y), colourAt(before, x, y)) << "the space's cell is left alone";
    // Nothing above or below the 11 lines.
    for (int x = 160; x < 192; ++x) {
        EXPECT_EQ(colourAt(after, x, 299), colourAt(before, x, 299));
        EXPECT_EQ(colourAt(after, x, 311), colourAt(before, x, 311));
    }
}

TEST_F(ScreenTest, DoubleSizeTextDoublesEveryRowAndClearsItsSpaces) {
    const Planes before = snapshot(vga());
    // Unlike single size, a double-size space is drawn as a blank cell, clearing planes 1 and 2
    // over twice kDrawnRows lines.
    drawCellText(t(), 100, 50, "e ", TextSize::Double);
    expectCell(before, vga(), 100, 50, 'e', 2);
    expectCell(before, vga(), 100, 51, ' ', 2);
}

TEST_F(ScreenTest, TextOverTheCursorHighlightShowsColourSevenOnOneAndKeepsIt) {
    fillRect(t(), 80, 200, 8, 11, 1);  // the highlight: plane 0 set, text planes clear
    drawCellText(t(), 200, 10, "H");
    for (int r = 0; r < kDrawnRows; ++r)
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(colourAt(vga(), 80 + column, 200 + r) & 7, glyphPixel('H', kFirstDrawnRow + r, column) ? 7 : 1);
}

// One placement of a three-character string: its top-left pixel, its ink colour, and a name that
// becomes the test's suffix.
struct PixelTextCase {
    const char* name;
    int x, y;
    uint8_t colour;
};

class PixelText : public ScreenTest, public testing::WithParamInterface<PixelTextCase> {};

TEST_P(PixelText, SetsTheGlyphPixelsAndKeepsEveryOtherPixel) {
    const PixelTextCase& c = GetParam();
    const Planes before = snapshot(vga());
    const char* text = "W\xEE%";
    drawPixelText(t(), c.x, c.y, text, c.colour);
    // Scans 2 lines above and below and 10 pixels either side of the 24-pixel run, so writes that
    // spill into a neighbouring byte are caught at any shift.
    for (int y = c.y - 2; y < c.y + kDrawnRows + 2; ++y)
        for (int x = c.x - 10; x < c.x + 8 * 3 + 10; ++x) {
            const int dx = x - c.x, dy = y - c.y;
            const bool ink = dx >= 0 && dx < 24 && dy >= 0 && dy < kDrawnRows &&
                             glyphPixel(uint8_t(text[dx / 8]), kFirstDrawnRow + dy, dx % 8);
            const uint8_t old = colourAt(before, x, y);
            // Ink replaces planes 0 to 2 with the colour and keeps plane 3; every other pixel,
            // background inside the run included, stays as it was.
            ASSERT_EQ(colourAt(vga(), x, y), ink ? uint8_t((old & 8) | c.colour) : old) << x << ", " << y;
        }
}

// The x values 64, 203, 15 and 401 sit at shifts 0, 3, 7 and 1 within a byte; colour 0 checks that
// ink can clear planes 0 to 2, colour 7 that it can set all three.
INSTANTIATE_TEST_SUITE_P(
    Positions, PixelText,
    testing::Values(PixelTextCase{"Aligned", 64, 40, 6}, PixelTextCase{"ShiftedByThree", 203, 77, 5},
                    PixelTextCase{"ShiftedBySeven", 15, 300, 0}, PixelTextCase{"ColourSeven", 401, 9, 7}),
    [](const testing::TestParamInfo<PixelTextCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, OutlinedTextHasBlackStraightNeighboursButNotDiagonalOnes) {
    const Planes before = snapshot(vga());
    // A lone '.' leaves a small blob: every pixel is easy to classify.
    const int x = 100, y = 50;
    drawOutlinedText(t(), x, y, ".", 6);
    auto ink = [](int dx, int dy) {
        return dx >= 0 && dx < 8 && dy >= 0 && dy < kDrawnRows && glyphPixel('.', kFirstDrawnRow + dy, dx);
    };
    // The window reaches 4 pixels past the glyph cell on each side, beyond the 2-pixel outline.
    for (int dy = -4; dy < kDrawnRows + 4; ++dy)
        for (int dx = -4; dx < 12; ++dx) {
            bool outline = false;
            for (int k = 1; k <= 2; ++k)
                outline = outline || ink(dx - k, dy) || ink(dx + k, dy) || ink(dx, dy - k) || ink(dx, dy + k);
            const uint8_t old = colourAt(before, x + dx, y + dy);
            // Ink gets colour 6 and outline colour 0, both keeping plane 3; every other pixel is
            // untouched.
            const uint8_t want = ink(dx, dy) ? uint8_t((old & 8) | 6) : outline ? uint8_t(old & 8) : old;
            ASSERT_EQ(colourAt(vga(), x + dx, y + dy), want) << dx << ", " << dy;
        }
}

TEST_F(ScreenTest, PlaneThreeTextTouchesPlaneThreeOnly) {
    const Planes before = snapshot(vga());
    drawPlane3Text(t(), 333, 20, "Hi");  // byte-aligned at 328
    const Planes after = snapshot(vga());
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(after[size_t(p)] == before[size_t(p)]) << "plane " << p;
    for (int r = 0; r < kDrawnRows; ++r) {
        // Pixel 333 lies in byte 41, so 'H' fills byte 41 and 'i' byte 42, each a whole glyph row
        // copied as it is.
        EXPECT_EQ(after[3][size_t(20 + r) * 90 + 41], glyph('H')[kFirstDrawnRow + r]);
        EXPECT_EQ(after[3][size_t(20 + r) * 90 + 42], glyph('i')[kFirstDrawnRow + r]);
    }
}

TEST(TwoDigits, WritesTwoDecimalDigitsInPlace) {
    struct Case {
        uint8_t value;
        const char* expected;
    } cases[] = {{0, "Mark #00 to"}, {7, "Mark #07 to"}, {42, "Mark #42 to"}, {99, "Mark #99 to"}};
    for (const Case& c : cases) {
        char text[] = "Mark #xx to";
        // Offset 6 is the "xx"; values under 10 get a leading zero, and the text around the digits
        // is unchanged.
        formatTwoDigits(c.value, text, 6);
        EXPECT_STREQ(text, c.expected) << int(c.value);
    }
}

TEST(Font, EveryCharacterButTheBlanksHasAGlyph) {
    auto blank = [](uint8_t c) {
        for (int r = 0; r < kGlyphRows; ++r)
            if (glyph(c)[r])
                return false;
        return true;
    };
    // Character 0 is not checked; among 1 to 255, only the space and FFh may be empty in every
    // row.
    for (int c = 1; c < 256; ++c)
        EXPECT_EQ(blank(uint8_t(c)), c == 0x20 || c == 0xFF) << std::hex << c;
}

TEST(Font, TheTextsSpecialCharactersAreTheirOwnShapes) {
    // ε, ∩, ½, ¥, í, ƒ would read wrong if they fell back on a Latin letter.
    struct Pair {
        uint8_t special, plain;
    } pairs[] = {{0xEE, 'e'}, {0xEF, 'n'},  {0xAB, '%'},  {0x9D, 'Y'},  {0xA1, 'i'},
                 {0x9F, 'f'}, {0x18, 0x19}, {0xB0, 0xB1}, {0xB1, 0xB2}, {0xDB, 0xDC}};
    for (const Pair& p : pairs)
        EXPECT_NE(std::memcmp(glyph(p.special), glyph(p.plain), kGlyphRows), 0) << std::hex << int(p.special);
    // The up arrow points up: its widest row is above its narrowest.
    auto width = [](uint8_t c, int r) { return __builtin_popcount(glyph(c)[r]); };
    int widestUp = 0, widestDown = 0;
    for (int r = 0; r < kGlyphRows; ++r) {
        // A strict greater-than keeps the first of equally wide rows, so each index is the topmost
        // widest row; the up arrow's must come before the down arrow's.
        if (width(0x18, r) > width(0x18, widestUp))
            widestUp = r;
        if (width(0x19, r) > width(0x19, widestDown))
            widestDown = r;
    }
    EXPECT_LT(widestUp, widestDown);
    // The box rule is one unbroken line across the cell.
    bool fullRow = false;
    for (int r = 0; r < kGlyphRows; ++r)
        fullRow = fullRow || glyph(0xC4)[r] == 0xFF;
    EXPECT_TRUE(fullRow);
    EXPECT_EQ(glyph(0xDB)[kFirstDrawnRow], 0xFF) << "the full block";
}

TEST(Font, EveryGlyphShowsWholeOnTheRowsTextIsDrawnFrom) {
    // Box drawing, blocks and shades (and the inverted bullet and circle, the
    // integral's halves) join their neighbours across the cell and may be cut.
    auto joinsNeighbours = [](int c) {
        // These characters are exempt from the row check below.
        return c == 0x08 || c == 0x0A || c == 0xF4 || c == 0xF5 || (c >= 0xB0 && c <= 0xDF);
    };
    const int lastDrawnRow = kFirstDrawnRow + kDrawnRows - 1;
    for (int c = 0; c < 256; ++c) {
        if (joinsNeighbours(c))
            continue;
        for (int r = 0; r < kGlyphRows; ++r) {
            // A set bit outside the drawn rows would never reach the screen, since the text
            // routines draw only those rows.
            if (r < kFirstDrawnRow || r > lastDrawnRow) {
                EXPECT_EQ(glyph(uint8_t(c))[r], 0) << std::hex << "glyph " << c << " row " << std::dec << r;
            }
        }
    }
    // The underscore is a line on the bottom drawn row; descenders reach below
    // the letters' baseline, onto that row, as far as the underscore.
    EXPECT_EQ(glyph('_')[lastDrawnRow], 0xFF);
    // Returns the lowest row with any bit set, or 0 for a blank glyph.
    auto bottomRow = [](uint8_t c) {
        int bottom = 0;
        for (int r = 0; r < kGlyphRows; ++r)
            if (glyph(c)[r])
                bottom = r;
        return bottom;
    };
    for (const char c : std::string("gjpqy"))
        EXPECT_EQ(bottomRow(uint8_t(c)), lastDrawnRow) << c;
    for (const char c : std::string("aemnx"))
        EXPECT_LT(bottomRow(uint8_t(c)), lastDrawnRow) << c;
}

TEST_F(ScreenTest, StatusMessageReplacesTheWholeLineAtItsPlace) {
    const Planes before = snapshot(vga());
    // The '#' line fills all 32 cells first, so the message's trailing spaces must clear them;
    // expectCell compares against the pattern from before both calls.
    showStatus(t(), "################################");
    showStatus(t(), "Turned to octave #3             ");
    const Planes after = snapshot(vga());
    const std::string message = "Turned to octave #3             ";
    for (int column = 0; column < kStatusLength; ++column)
        expectCell(before, vga(), 171, 50 + column, uint8_t(message[size_t(column)]), 2);
    // Lines 171..192 only, bytes 50..81 only.
    for (int x = 392; x < 664; ++x) {
        EXPECT_EQ(colourAt(after, x, 170), colourAt(before, x, 170));
        EXPECT_EQ(colourAt(after, x, 193), colourAt(before, x, 193));
    }
    for (int y = 171; y < 193; ++y) {
        // Pixels 399 and 656 lie just left and right of the 32 cells.
        EXPECT_EQ(colourAt(after, 399, y), colourAt(before, 399, y));
        EXPECT_EQ(colourAt(after, 656, y), colourAt(before, 656, y));
    }
}

}  // namespace
}  // namespace vx::test
