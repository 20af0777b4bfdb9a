// Builds the tracker's 8 x 14 code page 437 font from a PSF console font with
// a Unicode table: reads the (decompressed) PSF on standard input and writes a
// C++ header with 256 glyphs of 14 rows on standard output.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

constexpr int kRows = 14;
using Glyph = std::vector<uint8_t>;

struct PsfFont {
    std::vector<Glyph> glyphs;
    std::map<char32_t, size_t> glyphOf;  // first glyph that claims a character
};

uint32_t little32(const std::string& d, size_t at) {
    return uint32_t(uint8_t(d[at])) | uint32_t(uint8_t(d[at + 1])) << 8 | uint32_t(uint8_t(d[at + 2])) << 16 |
           uint32_t(uint8_t(d[at + 3])) << 24;
}

bool fail(const char* why) {
    std::fprintf(stderr, "make_font: %s\n", why);
    return false;
}

// PSF 1: two magic bytes, mode, height; 256 or 512 glyphs; a UCS-2 table.
bool readPsf1(const std::string& d, PsfFont& font) {
    const uint8_t mode = uint8_t(d[2]);
    const int height = uint8_t(d[3]);
    const size_t count = (mode & 1) ? 512 : 256;
    if (height != kRows)
        return fail("the font is not 14 rows high");
    if (!(mode & 6))
        return fail("the font has no Unicode table");
    size_t at = 4;
    if (d.size() < at + count * kRows)
        return fail("the font is cut short");
    for (size_t g = 0; g < count; ++g, at += kRows)
        font.glyphs.emplace_back(d.begin() + long(at), d.begin() + long(at + kRows));
    for (size_t g = 0; g < count && at + 1 < d.size(); ++g) {
        for (;;) {
            if (at + 1 >= d.size())
                return fail("the Unicode table is cut short");
            const char32_t u = char32_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
            at += 2;
            if (u == 0xFFFF)
                break;
            if (u == 0xFFFE)
                continue;  // sequences follow: not needed here
            font.glyphOf.emplace(u, g);
        }
    }
    return true;
}

// PSF 2: a 32-byte header; a UTF-8 table, one 0xFF-ended entry per glyph.
bool readPsf2(const std::string& d, PsfFont& font) {
    if (d.size() < 32)
        return fail("the font header is cut short");
    const uint32_t headerSize = little32(d, 8), flags = little32(d, 12), count = little32(d, 16);
    const uint32_t glyphBytes = little32(d, 20), height = little32(d, 24), width = little32(d, 28);
    if (height != kRows || width != 8 || glyphBytes != kRows)
        return fail("the font is not 8 x 14");
    if (!(flags & 1))
        return fail("the font has no Unicode table");
    size_t at = headerSize;
    if (d.size() < at + size_t(count) * kRows)
        return fail("the font is cut short");
    for (uint32_t g = 0; g < count; ++g, at += kRows)
        font.glyphs.emplace_back(d.begin() + long(at), d.begin() + long(at + kRows));
    for (uint32_t g = 0; g < count && at < d.size(); ++g) {
        bool inSequence = false;
        while (at < d.size() && uint8_t(d[at]) != 0xFF) {
            const uint8_t lead = uint8_t(d[at]);
            if (lead == 0xFE) {
                inSequence = true;
                ++at;
                continue;
            }
            int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            char32_t u = length == 1 ? lead : char32_t(lead & (0x7F >> length));
            for (int i = 1; i < length && at + i < d.size(); ++i)
                u = u << 6 | (uint8_t(d[at + i]) & 0x3F);
            at += size_t(length);
            if (!inSequence)
                font.glyphOf.emplace(u, g);
        }
        ++at;
    }
    return true;
}

// Glyphs that the usual console fonts lack, drawn in the VGA font's style.
Glyph drawn(std::initializer_list<const char*> rows) {
    Glyph g(kRows, 0);
    int r = 0;
    for (const char* row : rows) {
        uint8_t bits = 0;
        for (int x = 0; x < 8; ++x)
            bits = uint8_t(bits << 1 | (row[x] == '#'));
        g[size_t(r++)] = bits;
    }
    return g;
}

const std::map<char32_t, Glyph>& handDrawn() {
    static const std::map<char32_t, Glyph> glyphs = {
        {0x2229, drawn({"........", "........", "........", "........", "........", ".#####..", "##...##.", "##...##.",
                        "##...##.", "##...##.", "##...##.", "##...##.", "........", "........"})},  // ∩
        {0x221E, drawn({"........", "........", "........", "........", "........", "........", ".##..##.", "#..##..#",
                        "#..##..#", ".##..##.", "........", "........", "........", "........"})},  // ∞
        {0x2261, drawn({"........", "........", "........", "........", ".######.", "........", "........", ".######.",
                        "........", "........", ".######.", "........", "........", "........"})},  // ≡
        {0x207F, drawn({"........", "........", "##.##...", ".##.##..", ".##.##..", ".##.##..", ".##.##..", "........",
                        "........", "........", "........", "........", "........", "........"})},  // ⁿ
        {0x2310, drawn({"........", "........", "........", "........", "........", "........", "........", ".#######",
                        ".##.....", ".##.....", ".##.....", "........", "........", "........"})},  // ⌐
        {0x00B6, drawn({"........", "........", ".#######", "##.##.##", "##.##.##", "##.##.##", ".####.##", "...##.##",
                        "...##.##", "...##.##", "...##.##", "........", "........", "........"})},  // ¶
        {0x20A7, drawn({"........", "........", "####....", "##.##...", "##.##.#.", "####.###", "##....#.", "##....#.",
                        "##....#.", "##....##", "##.....#", "........", "........", "........"})},  // ₧
    };
    return glyphs;
}

// Shapes that a font may carry under a neighbouring code point.
const std::map<char32_t, char32_t> kAlternatives = {
    {0x25BA, 0x25B6},  // ► as ▶
    {0x25C4, 0x25C0},  // ◄ as ◀
    {0x25AC, 0x2582},  // ▬ as ▂
};

// The texts draw glyph rows 2 to 12 only, while console fonts use all 14:
// the underscore sits on row 13, descenders reach it, accents start on rows 0
// and 1. Each glyph is fitted into rows 2 to 12, keeping its body where it is
// so that letters still line up:
// - below: an empty row inside the glyph goes first, then a row of the
//   descender (11 or 12) that only repeats part of a neighbour, then the glyph
//   moves up when it has room above, and only then is row 13 cut off;
// - above: an empty row inside the glyph goes first, then the glyph moves down
//   when it has room below, then a row that repeats its neighbour (the one
//   nearest the middle), and only then is the top row cut off.
// Box drawing, blocks, shades, the inverted glyphs and the halves of the
// integral sign are left as they are: they join their neighbours across the
// whole cell.
constexpr int kFirstDrawnRow = 2;
constexpr int kLastDrawnRow = 12;

bool joinsNeighbours(int code) {
    return code == 0x08 || code == 0x0A || code == 0xF4 || code == 0xF5 || (code >= 0xB0 && code <= 0xDF);
}

int firstInk(const Glyph& g) {
    for (int r = 0; r < kRows; ++r)
        if (g[size_t(r)])
            return r;
    return kRows;
}

int lastInk(const Glyph& g) {
    for (int r = kRows - 1; r >= 0; --r)
        if (g[size_t(r)])
            return r;
    return -1;
}

// Whether row `a` only repeats ink of row `b`.
bool partOf(uint8_t a, uint8_t b) {
    return a != 0 && (a & ~b) == 0;
}

// Removes row r; the rows below it move up.
void removeMovingUp(Glyph& g, int r) {
    g.erase(g.begin() + r);
    g.push_back(0);
}

// Removes row r; the rows above it move down.
void removeMovingDown(Glyph& g, int r) {
    g.erase(g.begin() + r);
    g.insert(g.begin(), 0);
}

Glyph fitToDrawnRows(Glyph g) {
    while (lastInk(g) > kLastDrawnRow) {
        const int top = firstInk(g);
        int emptyRow = -1;
        for (int r = top + 1; r < kRows - 1; ++r)
            if (!g[size_t(r)])
                emptyRow = r;
        if (emptyRow >= 0) {
            removeMovingUp(g, emptyRow);
            continue;
        }
        bool removed = false;
        for (int r : {11, 12}) {
            if (partOf(g[size_t(r)], g[size_t(r - 1)]) || partOf(g[size_t(r)], g[size_t(r + 1)])) {
                removeMovingUp(g, r);
                removed = true;
                break;
            }
        }
        if (removed)
            continue;
        if (top > kFirstDrawnRow)
            removeMovingUp(g, 0);
        else
            g[kRows - 1] = 0;
    }
    while (firstInk(g) < kFirstDrawnRow) {
        const int top = firstInk(g), bottom = lastInk(g);
        int emptyRow = -1;
        for (int r = bottom - 1; r > top; --r)
            if (!g[size_t(r)])
                emptyRow = r;
        if (emptyRow >= 0) {
            removeMovingDown(g, emptyRow);
            continue;
        }
        if (bottom < kLastDrawnRow) {
            removeMovingDown(g, kRows - 1);
            continue;
        }
        int repeated = -1;
        for (int r = top; r < bottom; ++r) {
            // Twice the distance from the middle, to stay in whole numbers.
            auto distance = [&](int row) { return std::abs(2 * row + 1 - (top + bottom)); };
            if (g[size_t(r)] == g[size_t(r + 1)] && (repeated < 0 || distance(r) < distance(repeated)))
                repeated = r;
        }
        if (repeated >= 0)
            removeMovingDown(g, repeated);
        else
            g[size_t(top)] = 0;
    }
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    PsfFont font;
    bool ok = false;
    if (data.size() >= 4 && uint8_t(data[0]) == 0x36 && uint8_t(data[1]) == 0x04)
        ok = readPsf1(data, font);
    else if (data.size() >= 4 && little32(data, 0) == 0x864AB572u)
        ok = readPsf2(data, font);
    else
        fail("standard input is not a PSF font");
    if (!ok)
        return 1;

    std::vector<Glyph> out(256, Glyph(kRows, 0));
    std::string missing;
    for (int code = 0; code < 256; ++code) {
        // 00h, 20h and FFh are blanks; the texts rely on 20h and FFh being empty.
        if (code == 0x00 || code == 0x20 || code == 0xFF)
            continue;
        const char32_t u = vx::cp437ToUnicode(uint8_t(code), vx::Cp437Controls::asGlyphs);
        auto found = font.glyphOf.find(u);
        // Some fonts claim a character with an empty glyph: that is no glyph.
        auto empty = [&](size_t g) {
            for (uint8_t row : font.glyphs[g])
                if (row)
                    return false;
            return true;
        };
        if (found != font.glyphOf.end() && empty(found->second))
            found = font.glyphOf.end();
        if (found == font.glyphOf.end()) {
            auto alternative = kAlternatives.find(u);
            if (alternative != kAlternatives.end())
                found = font.glyphOf.find(alternative->second);
        }
        if (found != font.glyphOf.end()) {
            const Glyph& taken = font.glyphs[found->second];
            out[size_t(code)] = joinsNeighbours(code) ? taken : fitToDrawnRows(taken);
        } else if (auto own = handDrawn().find(u); own != handDrawn().end()) {
            out[size_t(code)] = own->second;
        } else {
            char name[16];
            std::snprintf(name, sizeof name, " %02Xh", code);
            missing += name;
        }
    }
    if (!missing.empty()) {
        std::fprintf(stderr, "make_font: no glyph for%s\n", missing.c_str());
        return 1;
    }

    std::printf("// Generated by assets/make_font from %s. Do not edit.\n", argc > 1 ? argv[1] : "a PSF font");
    std::printf("#pragma once\n#include <cstdint>\n\nnamespace vx::generated {\n\n");
    std::printf("// Code page 437, 8 x 14, one byte per row, the leftmost pixel in bit 7.\n");
    std::printf("inline constexpr uint8_t kFontGlyphs[256][%d] = {\n", kRows);
    for (int code = 0; code < 256; ++code) {
        std::printf("    {");
        for (int r = 0; r < kRows; ++r)
            std::printf("0x%02X%s", out[size_t(code)][size_t(r)], r + 1 < kRows ? ", " : "");
        std::printf("},  // %02Xh\n", code);
    }
    std::printf("};\n\n}  // namespace vx::generated\n");
    return 0;
}
