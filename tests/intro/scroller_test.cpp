/*
 * Checks the intro's text line. drawGlyph copies a cell of the font picture and skips its zero
 * pixels. typeStep types one line of textLines a few columns at a time and sets a pause at the end
 * of the line. scrollTextUp moves the text lines up. textFrame runs these once per frame, first
 * holding the finished line still and then raising it while the pause runs out. Each test reads
 * back memory of a fresh IntroPc.
 */
#include <gtest/gtest.h>

#include <vector>

#include "intro/assets.h"
#include "intro/scroller.h"
#include "intro_fixture.h"

namespace vx::test {
namespace {

using namespace intro;

// A background other than 0 tells the pixels a glyph left alone apart from the ones it wrote.
constexpr uint8_t kBackground = 9;

TEST(IntroGlyph, DrawsTheFirstNColumnsAndLeavesTransparentPixelsAlone) {
    for (int columns : {1, 6, 11}) {
        // These give offsets 0, 3 and 1 within a byte.
        for (int x : {0, 3, 101}) {  // every plane alignment
            IntroPc p;
            p.fillLines(137, 153, kBackground);
            drawGlyph(p.pc(), 'W', x, 137, columns);
            // Glyph codes index glyphTable counting from kFirstGlyphCode. The entry is the glyph's
            // offset in the font picture, whose rows lie kFontPictureWidth apart.
            const uint16_t offset = glyphTable()['W' - kFirstGlyphCode];
            for (int r = 0; r < kGlyphHeight; ++r)
                for (int j = -1; j <= kGlyphWidth; ++j) {
                    const uint8_t font = j >= 0 && j < columns ? fontPicture()[offset + kFontPictureWidth * r + j] : 0;
                    const uint8_t expected = font != 0 ? font : kBackground;
                    if (x + j < 0)
                        continue;
                    ASSERT_EQ(p.pixel(x + j, 137 + r), expected)
                        << columns << " columns at x " << x << ": row " << r << " column " << j;
                }
        }
    }
}

TEST(IntroGlyph, UnknownAndPunctuationCodesDrawNothing) {
    IntroPc p;
    p.fillLines(137, 153, kBackground);
    for (uint8_t code : {uint8_t(' '), uint8_t('!'), uint8_t('@')})
        drawGlyph(p.pc(), code, 20, 137, 11);
    for (int r = 137; r <= 153; ++r)
        for (int x = 20; x < 31; ++x)
            ASSERT_EQ(p.pixel(x, r), kBackground);
}

struct TypeCase {
    int steps;
    uint8_t typedColumns, characterIndex, lineIndex, pause;
    uint16_t textX;
};

TEST(IntroTypewriter, ThreeFramesACharacterAndAPauseAfterTheLine) {
    const TypeCase cases[] = {
        {0, 1, 1, 0, 0, 0},  {1, 6, 1, 0, 0, 0},     {2, 11, 1, 0, 0, 0},     {3, 1, 2, 0, 0, 11},
        {4, 6, 2, 0, 0, 11}, {84, 1, 29, 0, 0, 308}, {86, 11, 29, 0, 0, 308}, {87, 1, 1, 1, 100, 0},
    };
    for (const TypeCase& c : cases) {
        IntroPc p;
        ScrollerState text;
        for (int i = 0; i < c.steps; ++i) {
            text.pause = 0;  // the frame loop waits out the pause before typing again
            typeStep(p.pc(), text);
        }
        EXPECT_EQ(text.typedColumns, c.typedColumns) << c.steps << " steps";
        EXPECT_EQ(text.characterIndex, c.characterIndex) << c.steps << " steps";
        EXPECT_EQ(text.lineIndex, c.lineIndex) << c.steps << " steps";
        EXPECT_EQ(text.pause, c.pause) << c.steps << " steps";
        EXPECT_EQ(text.textX, c.textX) << c.steps << " steps";
    }
}

TEST(IntroTypewriter, TheLastLineWrapsToTheFirst) {
    struct WrapCase {
        uint8_t lineIndex, nextLine;
    };
    for (const WrapCase& c : {WrapCase{23, 24}, WrapCase{24, 0}, WrapCase{0, 1}}) {
        IntroPc p;
        ScrollerState text;
        text.lineIndex = c.lineIndex;
        // This sets up a line typed to its last character, with all 11 columns drawn at 308.
        text.characterIndex = kTypedCharacters;
        text.typedColumns = 11;
        text.textX = 308;
        typeStep(p.pc(), text);
        EXPECT_EQ(text.lineIndex, c.nextLine) << "after line " << int(c.lineIndex);
        EXPECT_EQ(text.pause, kLinePause);
    }
}

TEST(IntroTypewriter, TypesTheCharactersOfTheCurrentLineSideBySide) {
    IntroPc p;
    ScrollerState text;
    text.lineIndex = 1;
    for (int i = 0; i < 3 * kTypedCharacters; ++i)
        typeStep(p.pc(), text);
    IntroPc expected;
    const TextLine& line = textLines()[1];
    for (int i = 1; i <= kTypedCharacters; ++i)
        drawGlyph(expected.pc(), line[i], 11 * (i - 1), kTextTopLine, 11);
    for (int r = kTextTopLine; r <= kTextBottomLine; ++r)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(p.pixel(x, r), expected.pixel(x, r)) << "x " << x << " line " << r;
}

TEST(IntroScroll, MovesLines138To153UpOneAndKeepsTheBottomLine) {
    IntroPc p;
    for (int line = 130; line <= 160; ++line)
        for (int x = 0; x < 640; ++x)
            p.setPixel(x, line, uint8_t(line + x * 3));
    scrollTextUp(p.pc());
    for (int line = 130; line <= 160; ++line) {
        // Lines from kTextTopLine to one above kTextBottomLine take the next line's bytes, and the
        // bottom line keeps its own.
        const int source = line >= kTextTopLine && line < kTextBottomLine ? line + 1 : line;
        for (int x = 0; x < 640; ++x) {
            // Only the 80 bytes that the lower window shows move.
            const int expectedLine = x < 320 ? source : line;
            ASSERT_EQ(p.pixel(x, line), uint8_t(expectedLine + x * 3)) << "x " << x << " line " << line;
        }
    }
    EXPECT_EQ(p.pc().vga.gc(0x05), 0x40) << "write mode 0 again";
}

TEST(IntroText, AFinishedLineStandsStill83FramesThenRises17LinesThenTypingGoesOn) {
    IntroPc p;
    ScrollerState text;
    // 3 × kTypedCharacters frames type the whole first line and leave the line pause set.
    for (int i = 0; i < 3 * kTypedCharacters; ++i)
        textFrame(p.pc(), text);
    ASSERT_EQ(text.pause, kLinePause);
    auto textArea = [&] {
        std::vector<uint8_t> area;
        for (int r = kTextTopLine; r <= kTextBottomLine; ++r)
            for (int x = 0; x < 320; ++x)
                area.push_back(p.pixel(x, r));
        return area;
    };
    const std::vector<uint8_t> typed = textArea();
    for (int i = 0; i < 83; ++i)
        textFrame(p.pc(), text);
    EXPECT_EQ(textArea(), typed) << "still after 83 frames";
    textFrame(p.pc(), text);
    // After 84 frames the top line holds what was the second, typed[320 + x].
    for (int x = 0; x < 320; ++x)
        ASSERT_EQ(p.pixel(x, kTextTopLine), typed[size_t(320 + x)]) << "one line up after 84 frames";
    // Sixteen more frames make 17 lines risen and end the pause.
    for (int i = 0; i < 16; ++i)
        textFrame(p.pc(), text);
    EXPECT_EQ(text.pause, 0);
    const std::vector<uint8_t> risen = textArea();
    textFrame(p.pc(), text);
    // The state left by the finished line already holds column 1, so one frame brings it to 6.
    EXPECT_EQ(text.typedColumns, 6) << "the next line starts typing";
    EXPECT_EQ(text.lineIndex, 1);
    for (int i = 0; i < 8; ++i)
        textFrame(p.pc(), text);
    EXPECT_NE(textArea(), risen) << "three characters typed, spaces included";
}

}  // namespace
}  // namespace vx::test
