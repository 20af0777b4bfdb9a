/*
 * Converts between code page 437 bytes, Unicode characters and UTF-8. Bytes go to Unicode by a
 * direct index into the two tables. The way back uses a table built from the same arrays at
 * compile time, sorted and searched by binary search, with ASCII answered before the search.
 * utf8ToCp437 decodes one sequence at a time and writes exactly one byte for it, either the mapped
 * byte or the replacement.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vx {
namespace {

// Glyphs of the VGA font for 00h-1Fh (00h is an empty cell).
constexpr std::array<char32_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t kDeleteGlyph = 0x2302;  // 7Fh, a house

constexpr std::array<char32_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80h
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90h
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0h
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0h
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0h
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0h
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0h
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0h
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Non-ASCII characters of the code page, sorted by character for the reverse look-up.
using ReverseEntry = std::pair<char32_t, uint8_t>;
// 161 entries: the 128 upper-half bytes, the 32 control glyphs and the house. The space glyph of
// 00h is never found, since characters below 80h return before the look-up.
constexpr std::array<ReverseEntry, 128 + 32 + 1> makeReverseTable() {
    std::array<ReverseEntry, 128 + 32 + 1> table{};
    size_t n = 0;
    for (size_t i = 0; i < kUpperHalf.size(); ++i)
        table[n++] = {kUpperHalf[i], uint8_t(0x80 + i)};
    for (size_t i = 0; i < kControlGlyphs.size(); ++i)
        table[n++] = {kControlGlyphs[i], uint8_t(i)};
    table[n++] = {kDeleteGlyph, 0x7F};
    std::sort(table.begin(), table.end());
    return table;
}
constexpr auto kReverse = makeReverseTable();

// Decodes one UTF-8 sequence at `pos` and moves past it; -1 when it is malformed.
long decodeUtf8(std::string_view text, size_t& pos) {
    const auto lead = uint8_t(text[pos++]);
    if (lead < 0x80)
        return lead;
    int length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0)
        return -1;
    // Keeps the lead byte's payload bits, 1Fh for two bytes and 0Fh for three: C3h A9h gives 3,
    // then (3 << 6) | 29h = E9h.
    long value = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        // A missing or non-continuation byte fails without being consumed, so the next call
        // decodes it as a sequence of its own.
        if (pos >= text.size() || (uint8_t(text[pos]) & 0xC0) != 0x80)
            return -1;
        value = (value << 6) | (uint8_t(text[pos++]) & 0x3F);
    }
    static constexpr long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (E0h 80h 80h decodes to 0, below 800h), surrogates and anything past
    // U+10FFFF.
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000))
        return -1;
    return value;
}

}  // namespace

char32_t cp437ToUnicode(uint8_t byte, Cp437Controls controls) {
    if (byte >= 0x80)
        return kUpperHalf[byte - 0x80];
    // Under asControls, 00h-1Fh and 7Fh come back as themselves.
    if (controls == Cp437Controls::asGlyphs) {
        if (byte < 0x20)
            return kControlGlyphs[byte];
        if (byte == 0x7F)
            return kDeleteGlyph;
    }
    return byte;
}

int unicodeToCp437(char32_t character) {
    if (character < 0x80)
        return int(character);
    // The probe's byte 0 sorts before any entry with the same character, so lower_bound lands on
    // that character's first entry.
    const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), ReverseEntry{character, 0});
    return it != kReverse.end() && it->first == character ? it->second : -1;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes cover the rest of the basic plane: 263Ah becomes E2h 98h BAh.
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string cp437ToUtf8(std::string_view cp437, Cp437Controls controls) {
    std::string out;
    // A lower bound only: upper-half bytes and glyphs take two or three bytes each.
    out.reserve(cp437.size());
    for (const char byte : cp437)
        appendUtf8(out, cp437ToUnicode(uint8_t(byte), controls));
    return out;
}

std::string utf8ToCp437(std::string_view utf8, uint8_t replacement) {
    std::string out;
    size_t pos = 0;
    while (pos < utf8.size()) {
        const long character = decodeUtf8(utf8, pos);
        const int byte = character < 0 ? -1 : unicodeToCp437(char32_t(character));
        // Each decoded sequence or failed step yields exactly one output byte.
        out += char(byte < 0 ? replacement : byte);
    }
    return out;
}

}  // namespace vx
