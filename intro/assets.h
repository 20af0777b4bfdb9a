#pragma once
// The intro's pictures, palette and tables, in the layouts the effects read.
#include <array>
#include <cstddef>
#include <cstdint>

#include "intro/intro_mode.h"

namespace vx::intro {

constexpr int kLogoWidth = 320, kLogoHeight = 80;
using LogoPicture = std::array<uint8_t, kLogoWidth * kLogoHeight>;

constexpr int kFontPictureWidth = 320, kFontPictureHeight = 34;
constexpr int kGlyphWidth = 11, kGlyphHeight = 17;
using FontPicture = std::array<uint8_t, kFontPictureWidth * kFontPictureHeight>;
// The glyph colours: light top, darker bottom, shadow.
constexpr uint8_t kGlyphLight = 224, kGlyphDark = 231, kGlyphShadow = 235;

constexpr uint8_t kFirstGlyphCode = 32, kLastGlyphCode = 90;  // space to "Z"
using GlyphTable = std::array<uint16_t, kLastGlyphCode - kFirstGlyphCode + 1>;

constexpr int kStampColumns = 31, kStampRows = 17;
using CreditStamp = std::array<uint32_t, kStampRows>;

// A text line as stored: a length byte, then 30 characters; characters 1-29
// are typed (index 0 is the length, as in a Pascal string).
constexpr int kTextLines = 25, kTypedCharacters = 29;
using TextLine = std::array<uint8_t, 31>;
using TextLines = std::array<TextLine, kTextLines>;

const LogoPicture& logoPicture();
const Palette& introPalette();
// 128 + 64 sin, 320 entries: table A starts at entry 0, table B at entry 64.
const std::array<uint8_t, 320>& plasmaSine();
// 160 + 160 sin: the logo's horizontal offset in pixels, 0-320.
const std::array<uint16_t, 256>& swayTable();
const CreditStamp& creditStamp();
const FontPicture& fontPicture();
const GlyphTable& glyphTable();
const TextLines& textLines();
// The advertisement printed after the intro, code page 437, ended by "$".
const uint8_t* exitText();

// Whether the stamp's pixel at row 0-16, column 1-31 is set.
inline bool stampBit(const CreditStamp& stamp, int row, int column) {
    return (stamp[size_t(row)] >> (32 - column) & 1) != 0;
}

}  // namespace vx::intro
