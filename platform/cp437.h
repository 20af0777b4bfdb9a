#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// Code page 437, the character set of the PC's text mode and of DOS.
//
// Bytes 00h-1Fh and 7Fh are both control codes and glyphs (the VGA font draws
// a smiley for 01h). Text that goes to a console keeps them as controls; text
// that stands for what the screen shows turns them into their glyphs.
enum class Cp437Controls { asControls, asGlyphs };

// The Unicode character a CP437 byte stands for.
char32_t cp437ToUnicode(uint8_t byte, Cp437Controls controls = Cp437Controls::asControls);

// The CP437 byte for a Unicode character, or -1 when code page 437 has none.
// Both the control and the glyph reading of 00h-1Fh and 7Fh are accepted.
int unicodeToCp437(char32_t character);

std::string cp437ToUtf8(std::string_view cp437, Cp437Controls controls = Cp437Controls::asControls);

// Characters missing from code page 437, and malformed UTF-8, become `replacement`.
std::string utf8ToCp437(std::string_view utf8, uint8_t replacement = '?');

// Appends the UTF-8 encoding of one character.
void appendUtf8(std::string& out, char32_t character);

}  // namespace vx
