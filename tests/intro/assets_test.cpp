/*
 * Checks the intro's built-in data against fixed values: palette entries and ranges, the two sine
 * tables, the glyph offsets, font and logo pixels, the text lines, the '$'-ended exit text and the
 * credit stamp bits. Each test reads accessors from intro/assets.h and depends on no other test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "intro/assets.h"

namespace vx::test {
namespace {

using namespace intro;

// The palette holds three bytes per entry, so entry i starts at i * 3.
struct PaletteCase {
    int index;
    uint8_t red, green, blue;
};

// Entries 1..128 are the gradient, 129..223 black, 224..239 a grey ramp falling from 59 to 8,
// 240..254 a red ramp falling from 63 to 19, and 255 black.
TEST(IntroPalette, FixedEntriesOfTheGradientTheRampsAndTheBlackRanges) {
    const PaletteCase cases[] = {
        {0, 0, 0, 0},    {1, 33, 0, 41},  {32, 62, 0, 40},   {64, 32, 0, 40},   {96, 2, 0, 40},
        {129, 0, 0, 0},  {223, 0, 0, 0},  {224, 59, 59, 59}, {231, 35, 35, 35}, {239, 8, 8, 8},
        {240, 63, 0, 0}, {254, 19, 0, 0}, {255, 0, 0, 0},
    };
    const Palette& p = introPalette();
    for (const PaletteCase& c : cases) {
        EXPECT_EQ(p[c.index * 3], c.red) << "entry " << c.index;
        EXPECT_EQ(p[c.index * 3 + 1], c.green) << "entry " << c.index;
        EXPECT_EQ(p[c.index * 3 + 2], c.blue) << "entry " << c.index;
    }
    for (int i = 129; i < 224; ++i)
        EXPECT_EQ(p[i * 3] | p[i * 3 + 1] | p[i * 3 + 2], 0) << "entry " << i;
}

TEST(IntroPalette, PurpleGradientFollowsItsCurvesWithinOneUnit) {
    const Palette& p = introPalette();
    // Red repeats every 128 entries and blue every 64. At entry 1, blue is 40 + 19·sin(π/32) ≈
    // 41.86 while the stored value is 41, hence the one-unit tolerance.
    for (int i = 1; i <= 128; ++i) {
        const double red = 32 + 30 * std::sin(2 * std::numbers::pi * i / 128),
                     blue = 40 + 19 * std::sin(2 * std::numbers::pi * i / 64);
        EXPECT_LE(std::abs(p[i * 3] - red), 1.0) << "entry " << i;
        EXPECT_EQ(p[i * 3 + 1], 0) << "entry " << i;
        EXPECT_LE(std::abs(p[i * 3 + 2] - blue), 1.0) << "entry " << i;
    }
}

TEST(IntroTables, SineTablesAtTheirQuarterPoints) {
    struct Case {
        int index, plasma, sway;
    };
    // The values fit 128 + 64·sin(2πi/256) and 160 + 160·sin(2πi/256); at 32 these give 173.25 and
    // 273.1, stored as 173 and 273.
    const Case cases[] = {{0, 128, 160}, {64, 192, 320}, {128, 128, 160}, {192, 64, 0}, {32, 173, 273}};
    for (const Case& c : cases) {
        EXPECT_EQ(plasmaSine()[c.index], c.plasma) << "table A " << c.index;
        EXPECT_EQ(swayTable()[c.index], c.sway) << "sway " << c.index;
    }
    // Table B is A a quarter period on, and runs past the end of A.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(plasmaSine()[i + 64], plasmaSine()[(i + 64) % 256]) << i;
}

TEST(IntroGlyphTable, OffsetsOfLettersDigitsMarksAndTheBlankGlyph) {
    struct Case {
        char character;
        uint16_t offset;
    };
    // Letters lie 11 apart ('Z' is 25 × 11 = 275); digits run 1..9 then 0, each 11 further on, and
    // the marks follow. Characters without a glyph share the blank offset 5616.
    const Case cases[] = {
        {'A', 0},    {'B', 11},   {'Z', 275},  {'1', 5440}, {'2', 5451}, {'9', 5528}, {'0', 5539},
        {'/', 5550}, {':', 5561}, {'.', 5572}, {'-', 5583}, {'+', 5594}, {'*', 5605}, {' ', 5616},
        {'!', 5616}, {')', 5616}, {',', 5616}, {';', 5616}, {'@', 5616}, {'?', 5616},
    };
    for (const Case& c : cases)
        EXPECT_EQ(glyphTable()[c.character - kFirstGlyphCode], c.offset) << c.character;
}

TEST(IntroFont, GlyphsUseOnlyTheirThreeColoursAndTheBlankGlyphIsEmpty) {
    const FontPicture& font = fontPicture();
    for (uint8_t pixel : font)
        EXPECT_TRUE(pixel == 0 || pixel == kGlyphLight || pixel == kGlyphDark || pixel == kGlyphShadow) << int(pixel);
    // Counts the nonzero pixels in one glyph's box, whose rows lie kFontPictureWidth bytes apart
    // in the picture.
    auto inked = [&](uint16_t offset) {
        int n = 0;
        for (int r = 0; r < kGlyphHeight; ++r)
            for (int j = 0; j < kGlyphWidth; ++j)
                n += font[offset + kFontPictureWidth * r + j] != 0;
        return n;
    };
    EXPECT_EQ(inked(glyphTable()[0]), 0) << "space";
    for (char c : std::string("AZ0179/:.-+*"))
        EXPECT_GT(inked(glyphTable()[c - kFirstGlyphCode]), 4) << c;
}

TEST(IntroLogo, UsesOnlyBlackAndTheRedAndGreyRamps) {
    int red = 0, grey = 0;
    for (uint8_t pixel : logoPicture()) {
        // Pixel 255 is black in the palette but is still rejected here.
        EXPECT_TRUE(pixel == 0 || (pixel >= 224 && pixel <= 254)) << int(pixel);
        red += pixel >= 240;
        grey += pixel >= 224 && pixel < 240;
    }
    EXPECT_GT(red, 1000);
    EXPECT_GT(grey, 1000);
}

TEST(IntroTextLines, TwentyFiveLinesOfTwentyNineCharactersTheFontCanShow) {
    for (const TextLine& line : textLines()) {
        // Byte 0 holds the count of character codes that follow it.
        EXPECT_EQ(line[0], kTypedCharacters);
        for (int i = 1; i <= kTypedCharacters; ++i) {
            EXPECT_GE(line[i], kFirstGlyphCode);
            EXPECT_LE(line[i], kLastGlyphCode);
        }
    }
}

TEST(IntroExitText, SixteenHundredThreeBytesInTwentyTwoLinesOfAtMost79) {
    const uint8_t* text = exitText();
    size_t length = 0;
    while (text[length] != '$')
        ++length;
    EXPECT_EQ(length, 1603u);
    int lineBreaks = 0;
    size_t lineStart = 0;
    for (size_t i = 0; i < length; ++i) {
        // Every CR must be followed by LF; a line's length runs from just after the previous CR LF
        // up to this CR.
        if (text[i] == '\r') {
            ASSERT_EQ(text[i + 1], '\n') << "a CR alone at " << i;
            EXPECT_LE(i - lineStart, 79u) << "line " << lineBreaks + 1;
            ++lineBreaks;
            lineStart = i + 2;
        } else if (text[i] == '\n') {
            EXPECT_EQ(text[i - 1], '\r') << "an LF alone at " << i;
        }
    }
    EXPECT_EQ(lineBreaks, 22);
    EXPECT_EQ(lineStart, length) << "the text ends with its last line break";
    EXPECT_EQ(text[0], 0xDC) << "the frame's top edge";
}

// Column c reads bit 32 - c: 0x80000000 (bit 31) is column 1, 0x2 (bit 1) is column 31, and bit 0
// would be column 32.
TEST(IntroCreditStamp, ColumnCIsBit32MinusCAndBitZeroIsNeverUsed) {
    struct Case {
        uint32_t word;
        int column;
        bool set;
    };
    const Case cases[] = {
        {0x80000000u, 1, true},   {0x80000000u, 2, false},  {0x00000002u, 31, true},
        {0x00000002u, 30, false}, {0x00000001u, 31, false}, {0x00010000u, 16, true},
    };
    for (const Case& c : cases) {
        CreditStamp stamp{};
        stamp[5] = c.word;
        EXPECT_EQ(stampBit(stamp, 5, c.column), c.set) << std::hex << c.word << " column " << std::dec << c.column;
        // Row 4 stays zero, so only the written row may report a set bit.
        EXPECT_FALSE(stampBit(stamp, 4, c.column));
    }
    for (uint32_t row : creditStamp())
        EXPECT_EQ(row & 1, 0u);
}

}  // namespace
}  // namespace vx::test
