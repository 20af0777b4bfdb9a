#pragma once
#include <cstdint>

namespace vx {

struct Screen;

enum class TextSize { Normal, Double };

// Byte-aligned text in planes 1 and 2 only, written without reading: glyph
// pixels get colour bits 1 and 2, the rest of the cell loses them, planes 0
// and 3 keep theirs (colour 6 on 0, or 7 on 1 over a cursor highlight).
// Normal size skips spaces (their cells keep what they show); double size
// draws every row twice and clears the cells of spaces.
void drawCellText(Screen& s, int line, int byteColumn, const char* text, TextSize size = TextSize::Normal);
// Transparent text at any pixel: glyph pixels take the colour in planes 0..2,
// the others keep theirs.
void drawPixelText(Screen& s, int x, int y, const char* text, uint8_t colour);
// Opaque text in plane 3 alone, at byte x / 8: it shows in colour 8 over anything.
void drawPlane3Text(Screen& s, int x, int y, const char* text);
// Pixel text with a black outline two pixels wide above, below and beside it.
void drawOutlinedText(Screen& s, int x, int y, const char* text, uint8_t colour);

// Writes 0..99 as two decimal digits over text[position] and text[position + 1].
void formatTwoDigits(uint8_t value, char* text, int position);

}  // namespace vx
