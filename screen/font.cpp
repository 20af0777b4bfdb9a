/*
 * Looks up a character's fourteen row bytes in the generated glyph table.
 */
#include "screen/font.h"

#include "font_glyphs.h"

namespace vx {

static_assert(sizeof generated::kFontGlyphs[0] == kGlyphRows);

const uint8_t* glyph(uint8_t character) {
    return generated::kFontGlyphs[character];
}

}  // namespace vx
