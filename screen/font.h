#pragma once
#include <cstdint>

namespace vx {

// Code page 437 in 8 x 14 glyphs, one byte per row, leftmost pixel in bit 7.
// The texts draw rows 2 to 12 only: a character is 8 x 11 pixels. The glyphs
// are fitted into those rows when the font is generated (assets/make_font),
// so underscores, descenders and accents show; only the glyphs that join
// their neighbours (box drawing, blocks, shades) use the whole cell.
constexpr int kGlyphRows = 14;
constexpr int kFirstDrawnRow = 2;
constexpr int kDrawnRows = 11;

const uint8_t* glyph(uint8_t character);

// Characters the screen's texts rely on.
constexpr uint8_t kCharSpace = 0x20;
constexpr uint8_t kCharBlank = 0xFF;  // drawn like any glyph: clears a cell
constexpr uint8_t kCharUpArrow = 0x18;
constexpr uint8_t kCharDownArrow = 0x19;
constexpr uint8_t kCharHalf = 0xAB;  // the sharp sign of notes

}  // namespace vx
