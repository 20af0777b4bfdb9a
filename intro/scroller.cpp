/*
 * Types the intro's text into planar VGA memory a few glyph columns per frame, then holds and
 * scrolls the text band up. textFrame is the per-frame call. At a zero pause it runs typeStep,
 * which draws the current character cut to typedColumns columns and moves on through the
 * characters and lines. Finishing a line sets the pause, and the pause's last frames run
 * scrollTextUp. All progress lives in the caller's ScrollerState.
 */
#include "intro/scroller.h"

#include "intro/assets.h"
#include "intro/effects.h"
#include "intro/vga_ports.h"

namespace vx::intro {

namespace {

constexpr uint8_t kColumnsPerStep = 5;
constexpr uint8_t kLineEnd = kTypedCharacters + 1;  // the character index after the last

}  // namespace

void drawGlyph(Machine& pc, uint8_t character, int x, int y, int columns) {
    const FontPicture& font = fontPicture();
    const GlyphTable& glyphs = glyphTable();
    const bool known = character >= kFirstGlyphCode && character <= kLastGlyphCode;
    const uint16_t offset = glyphs[known ? size_t(character - kFirstGlyphCode) : 0];
    for (int j = 0; j < columns; ++j) {
        const int pixel = x + j;
        // Pixel x sits in plane x % 4 at byte x / 4, so x = 13 selects plane 1 (mask 02h) and byte
        // 3.
        setMapMask(pc, uint8_t(1 << (pixel % 4)));
        for (int r = 0; r < kGlyphHeight; ++r) {
            const uint8_t colour = font[size_t(offset + kFontPictureWidth * r + j)];
            if (colour != 0)
                pc.vga.writeMemory(uint32_t((y + r) * kBytesPerLine + pixel / 4), colour);
        }
    }
}

void typeStep(Machine& pc, ScrollerState& text) {
    const TextLine& line = textLines()[text.lineIndex];
    drawGlyph(pc, line[text.characterIndex], text.textX, kTextTopLine, text.typedColumns);
    text.typedColumns = uint8_t(text.typedColumns + kColumnsPerStep);
    // From 1 the count runs 1, 6, 11, so each character shows over three frames; at 16 typing
    // moves on to the next glyph cell.
    if (text.typedColumns > 12) {
        ++text.characterIndex;
        text.textX = uint16_t(text.textX + kGlyphWidth);
        text.typedColumns = 1;
    }
    if (text.characterIndex == kLineEnd) {
        text.pause = kLinePause;
        text.textX = 0;
        text.characterIndex = 1;
        ++text.lineIndex;
    }
    if (text.lineIndex >= kTextLines)
        text.lineIndex = 0;
}

void scrollTextUp(Machine& pc) {
    constexpr uint8_t kGraphicsMode = 0x05, kWriteLatches = 0x41, kNormalWrites = 0x40;
    setMapMask(pc, 0x0F);
    // Write mode 1 stores the latches, so each write copies four pixels of the line below and the
    // written 0 is ignored.
    writeIndexed(pc, kGraphicsIndex, kGraphicsMode, kWriteLatches);
    for (int line = kTextTopLine + 1; line <= kTextBottomLine; ++line)
        for (int b = 0; b < kLowerWindowBytes; ++b) {
            pc.vga.readMemory(uint32_t(line * kBytesPerLine + b));  // loads the latches of all four planes
            pc.vga.writeMemory(uint32_t((line - 1) * kBytesPerLine + b), 0);
        }
    writeIndexed(pc, kGraphicsIndex, kGraphicsMode, kNormalWrites);
}

void textFrame(Machine& pc, ScrollerState& text) {
    if (text.pause == 0) {
        typeStep(pc, text);
        return;
    }
    // After a pause of 100 is set, the values 100 to 18 stand still and 17 down to 1 scroll, which
    // is 17 frames; at 0 typing resumes.
    if (text.pause < kScrollFrames + 1)
        scrollTextUp(pc);
    --text.pause;
}

}  // namespace vx::intro
