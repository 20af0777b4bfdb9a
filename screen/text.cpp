/*
 * Draws text into planar video memory in four ways, each ending with planar::endWrites. Cell text
 * is byte-aligned and written into the kTextPlanes mask without reading. Pixel text is transparent
 * and is read, modified and written per plane in planes 0..2. Plane 3 text is opaque. Outlined
 * text is built from nine pixel-text passes. Every character uses kDrawnRows rows of its glyph,
 * starting at kFirstDrawnRow. formatTwoDigits fills digits into a caller's buffer for these
 * functions to draw.
 */
#include "screen/text.h"

#include "screen/drawing.h"
#include "screen/font.h"
#include "screen/screen.h"

namespace vx {

void drawCellText(Screen& s, int line, int byteColumn, const char* text, TextSize size) {
    Machine& pc = s.pc;
    planar::beginDirectWrites(pc, kTextPlanes);
    // Double size writes each glyph row to two consecutive lines, so a character covers 2 ×
    // kDrawnRows lines.
    const int repeat = size == TextSize::Double ? 2 : 1;
    // One start address serves the whole string: character n lands n bytes to the right, since
    // each byte holds eight pixels of one plane.
    const uint32_t start = planar::address(byteColumn * 8, line);
    for (uint32_t column = 0; text[column] != '\0'; ++column) {
        const auto character = static_cast<uint8_t>(text[column]);
        // Normal-size spaces are skipped, so their cells keep their old bits; double size writes
        // the space glyph and so wipes the cell.
        if (character == kCharSpace && size == TextSize::Normal)
            continue;
        const uint8_t* rows = glyph(character) + kFirstDrawnRow;
        uint32_t at = start + column;
        for (int r = 0; r < kDrawnRows; ++r)
            for (int k = 0; k < repeat; ++k, at += planar::kBytesPerLine)
                pc.vga.writeMemory(at, rows[r]);
    }
    planar::endWrites(pc);
}

void drawPixelText(Screen& s, int x, int y, const char* text, uint8_t colour) {
    Machine& pc = s.pc;
    // This is the sub-byte offset: with x = 13 the shift is 5, so each glyph row spreads over byte
    // 13 / 8 = 1 and the byte after it.
    const int shift = x & 7;
    for (int p = 0; p < 3; ++p) {
        const bool set = (colour >> p) & 1;
        planar::beginDirectWrites(pc, static_cast<uint8_t>(1 << p));
        planar::selectReadPlane(pc, p);
        for (int column = 0; text[column] != '\0'; ++column) {
            const uint8_t* rows = glyph(static_cast<uint8_t>(text[column])) + kFirstDrawnRow;
            const uint32_t left = planar::address(x + 8 * column, y);
            for (int r = 0; r < kDrawnRows; ++r) {
                // The row is moved into the high byte and then shifted right, so bits >> 8 is the
                // left byte's part and the low byte is the right byte's part.
                const unsigned bits = static_cast<unsigned>(rows[r]) << 8 >> shift;
                const uint32_t at = left + static_cast<uint32_t>(r * planar::kBytesPerLine);
                for (int half = 0; half < 2; ++half) {
                    const auto part = static_cast<uint8_t>(half == 0 ? bits >> 8 : bits);
                    // A byte the glyph does not touch is skipped, so its pixels stay unchanged.
                    if (part == 0)
                        continue;
                    // For each plane, glyph bits are set where that colour bit is 1 and cleared
                    // where it is 0, so only glyph pixels change colour.
                    const uint8_t old = pc.vga.readMemory(at + static_cast<uint32_t>(half));
                    pc.vga.writeMemory(at + static_cast<uint32_t>(half),
                                       set ? static_cast<uint8_t>(old | part) : static_cast<uint8_t>(old & ~part));
                }
            }
        }
    }
    planar::endWrites(pc);
}

void drawPlane3Text(Screen& s, int x, int y, const char* text) {
    Machine& pc = s.pc;
    // Mask 0x08 selects plane 3 alone; whole bytes are written, so the text is opaque and x only
    // counts to byte precision.
    planar::beginDirectWrites(pc, 0x08);
    const uint32_t start = planar::address(x, y);
    for (uint32_t column = 0; text[column] != '\0'; ++column) {
        const uint8_t* rows = glyph(static_cast<uint8_t>(text[column])) + kFirstDrawnRow;
        for (int r = 0; r < kDrawnRows; ++r)
            pc.vga.writeMemory(start + column + static_cast<uint32_t>(r * planar::kBytesPerLine), rows[r]);
    }
    planar::endWrites(pc);
}

void drawOutlinedText(Screen& s, int x, int y, const char* text, uint8_t colour) {
    // Straight neighbours only: the diagonals stay as they were.
    constexpr int kOffsets[8][2] = {{0, -2}, {0, -1}, {0, 1}, {0, 2}, {-2, 0}, {-1, 0}, {1, 0}, {2, 0}};
    // Eight black passes at offsets of up to two pixels form the outline; the coloured pass goes
    // last so it sits on top.
    for (const auto& offset : kOffsets)
        drawPixelText(s, x + offset[0], y + offset[1], text, 0);
    drawPixelText(s, x, y, text, colour);
}

void formatTwoDigits(uint8_t value, char* text, int position) {
    // Values above 99 keep only their last two digits: 123 gives "23".
    text[position] = static_cast<char>('0' + value / 10 % 10);
    text[position + 1] = static_cast<char>('0' + value % 10);
}

}  // namespace vx
