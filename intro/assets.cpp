/*
 * Builds the intro's constant data on first use: the palette, two sine tables, the credit stamp's
 * bit rows, the glyph offset table and the scroller's text lines. Each is made by a make function
 * and kept in a function-local static, which every later call returns by reference. The palette
 * fills the colour indices that the effects and pictures draw with: 1-128 for the plasma, 224-239
 * for the grey ramp and 240-254 for the red ramp. The exit text is handed over raw, ended by its
 * dollar sign.
 */
#include "intro/assets.h"

#include <cmath>
#include <numbers>
#include <string_view>

namespace vx::intro {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// 31 columns a row; "#" marks a pixel the stamp cuts out of the plasma.
constexpr const char* kStampArt[kStampRows] = {
    "........###.###.##..###........", "........#...#.#.#.#.#..........", "........#...#.#.#.#.##.........",
    "........#...#.#.#.#.#..........", "........###.###.##..###........", "...............................",
    "....#.#.###.##..##..###.#.#....", "....#.#.#.#.#.#.#.#..#..#.#....", "....#.#.#.#.##..##...#...#.....",
    "....#.#.#.#.#.#.#.#..#..#.#....", ".....#..###.#.#.##..###.#.#....", "...............................",
    "........###.###..#..#.#........", ".........#..#...#.#.###........", ".........#..##..###.###........",
    ".........#..#...#.#.#.#........", ".........#..###.#.#.#.#........",
};

constexpr const char* kTextArt[kTextLines] = {
    "        VOLTHAVEN BBS        ", "  ONLINE 22:00 - 07:00 DAILY ", "   NODE 1: 555-0142  28800   ",
    "   NODE 2: 555-0187  14400   ", "    SYSOP: THE LAMPLIGHTER   ", "         FILE AREAS:         ",
    "   1. FM MODULES AND SONGS   ", "     2. INSTRUMENT BANKS     ", "     3. DEMOS AND INTROS     ",
    "    4. CODING AND SOURCES    ", "    5. PICTURES AND FONTS    ", "    OVER 4000 FILES ONLINE   ",
    "   NO RATIOS FOR COMPOSERS   ", "   MEMBER OF FREQNET 42:1/7  ", " WORLD HQ OF THE CARRIER CLUB",
    "    DISTRIBUTION SITE FOR    ", "       THE VORBIX TEAM       ", "   UPLOAD YOUR TUNES TODAY   ",
    " INTRO CODE: THE VORBIX TEAM ", " LOGO + FONT: THE VORBIX TEAM", "    GREETINGS FLY OUT TO:    ",
    "  ALL SYSOPS AND ALL CALLERS ", " EVERY TRACKER FAN OUT THERE ", "    AND YOU - FOR WATCHING   ",
    "  * CALL VOLTHAVEN TONIGHT * ",
};

// Lines end in CR LF for the text console, and the final "$" ends the string for the print call,
// not the C terminator.
constexpr char kExitText[] =
    "\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC"
    "\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC"
    "\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\r\n"
    "\xDB\xB2\xB1\xB0                                                                \xB0\xB1\xB2\xDB\r\n"
    "\xDB\xB2                                                                    \xB2\xDB\r\n"
    "\xDB\xB2       \xDB   \xDB \xDC\xDF\xDF\xDF\xDC \xDB     \xDF\xDF\xDB\xDF\xDF \xDB   \xDB \xDC\xDF\xDF\xDF\xDC "
    "\xDB   \xDB \xDB\xDF\xDF\xDF\xDF \xDB\xDC  \xDB        \xB2\xDB\r\n"
    "\xDB\xB2       \xDB   \xDB \xDB   \xDB \xDB       \xDB   \xDB\xDC\xDC\xDC\xDB \xDB\xDC\xDC\xDC\xDB \xDB   \xDB "
    "\xDB\xDC\xDC\xDC  \xDB \xDF\xDC\xDB        \xB2\xDB\r\n"
    "\xDB\xB2       \xDF\xDC \xDC\xDF \xDB   \xDB \xDB       \xDB   \xDB   \xDB \xDB   \xDB \xDF\xDC \xDC\xDF \xDB     "
    "\xDB   \xDB        \xB2\xDB\r\n"
    "\xDB\xB2         \xDF    \xDF\xDF\xDF  \xDF\xDF\xDF\xDF\xDF   \xDF   \xDF   \xDF \xDF   \xDF   \xDF   "
    "\xDF\xDF\xDF\xDF\xDF \xDF   \xDF        \xB2\xDB\r\n"
    "\xDB\xB2                                                                    \xB2\xDB\r\n"
    "\xDB\xB2         \xB0\xB1\xB2 B U L L E T I N   B O A R D   S Y S T E M \xB2\xB1\xB0          \xB2\xDB\r\n"
    "\xDB\xB2                                                                    \xB2\xDB\r\n"
    "\xDB\xB2        SYSOP .... The Lamplighter                                  \xB2\xDB\r\n"
    "\xDB\xB2        ONLINE ... 22:00 - 07:00, every night                       \xB2\xDB\r\n"
    "\xDB\xB2        NODE 1 ... +1 555 0142   28800 baud                         \xB2\xDB\r\n"
    "\xDB\xB2        NODE 2 ... +1 555 0187   14400 baud                         \xB2\xDB\r\n"
    "\xDB\xB2        FILES .... FM modules, instruments, demos, sources          \xB2\xDB\r\n"
    "\xDB\xB2                                                                    \xB2\xDB\r\n"
    "\xDB\xB2     Member of FreqNet 42:1/7  \xFE  World HQ of the Carrier Club      \xB2\xDB\r\n"
    "\xDB\xB2               Distribution site for the VORBIX team                \xB2\xDB\r\n"
    "\xDB\xB2                                                                    \xB2\xDB\r\n"
    "\xDB\xB2\xB1\xB0                                                                \xB0\xB1\xB2\xDB\r\n"
    "\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF"
    "\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF"
    "\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\r\n"
    "       intro by the VORBIX team \xFA call tonight!\r\n"
    "$";

// Grey and red ramps, brightest first.
constexpr uint8_t kGreyRamp[16] = {59, 55, 52, 48, 45, 42, 38, 35, 31, 28, 25, 21, 18, 14, 11, 8};
// Fifteen entries fill indices 240-254; like 0 and 129-223, index 255 keeps the black of the
// zeroed palette.
constexpr uint8_t kRedRamp[15] = {63, 59, 56, 53, 50, 47, 44, 41, 38, 34, 31, 28, 25, 22, 19};

Palette makePalette() {
    // Zero-initialised, so every entry the loops below skip stays black, including colour 0, which
    // the stamp is cut with.
    Palette p{};
    // The casts drop any fraction, and every value written lies within 0-63.
    auto set = [&p](int index, double r, double g, double b) {
        p[size_t(index) * 3] = uint8_t(r);
        p[size_t(index) * 3 + 1] = uint8_t(g);
        p[size_t(index) * 3 + 2] = uint8_t(b);
    };
    // A purple cycle: red goes round once, blue twice, over entries 1-128.
    // Rounded down; the nudge keeps sin(2 pi) = -2e-16 from costing a unit.
    auto down = [](double v) { return std::floor(v + 1e-9); };
    // For example, i = 32 gives red floor(32 + 30 sin(pi/2)) = 62 and blue floor(40 + 19 sin(pi))
    // = 40. At i = 128, red is 31.999... without the nudge and 32 with it.
    for (int i = 1; i <= 128; ++i)
        set(i, down(32 + 30 * std::sin(kTwoPi * i / 128)), 0, down(40 + 19 * std::sin(kTwoPi * i / 64)));
    for (int i = 0; i < 16; ++i)
        set(224 + i, kGreyRamp[i], kGreyRamp[i], kGreyRamp[i]);
    for (int i = 0; i < 15; ++i)
        set(240 + i, kRedRamp[i], 0, 0);
    return p;
}

std::array<uint8_t, 320> makePlasmaSine() {
    std::array<uint8_t, 320> table{};
    // The table has 320 entries over a 256-entry period, so entries 256-319 repeat 0-63. Table B
    // reads from entry 64 and adds a masked 0-255 index without wrapping. Values run from 64 to
    // 192; entry 64 is 192.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = uint8_t(std::lround(128 + 64 * std::sin(kTwoPi * double(i) / 256)));
    return table;
}

std::array<uint16_t, 256> makeSwayTable() {
    std::array<uint16_t, 256> table{};
    // Entry 0 gives 160, entry 64 gives 320 and entry 192 gives 0. The effects' uint8_t sway index
    // wraps through all 256 entries.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = uint16_t(std::lround(160 + 160 * std::sin(kTwoPi * double(i) / 256)));
    return table;
}

CreditStamp makeCreditStamp() {
    CreditStamp stamp{};
    // Column c sets bit 32 - c, so column 1 is bit 31 and column 31 is bit 1. Bit 0 stays clear,
    // which matches how stampBit reads it back.
    for (int r = 0; r < kStampRows; ++r)
        for (int c = 1; c <= kStampColumns; ++c)
            if (kStampArt[r][c - 1] == '#')
                stamp[size_t(r)] |= uint32_t(1) << (32 - c);
    return stamp;
}

// Letters in the upper band; in the lower band the digits 1-9, 0, the marks
// "/:.-+*" and a blank glyph for every other code.
GlyphTable makeGlyphTable() {
    // The lower band starts at a byte offset of 320 × 17 = 5440 in the font picture.
    constexpr uint16_t kLowerBand = kFontPictureWidth * kGlyphHeight;
    GlyphTable table{};
    // The blank glyph comes after the 16 glyphs drawn in the lower band, at 5440 + 16 × 11 = 5616,
    // where makeFont leaves the pixels at 0. Every code not set below falls back to it.
    const uint16_t blank = kLowerBand + 16 * kGlyphWidth;
    table.fill(blank);
    for (char c = 'A'; c <= 'Z'; ++c)
        table[size_t(c - kFirstGlyphCode)] = uint16_t(kGlyphWidth * (c - 'A'));
    for (char c = '1'; c <= '9'; ++c)
        table[size_t(c - kFirstGlyphCode)] = uint16_t(kLowerBand + kGlyphWidth * (c - '1'));
    // '0' follows '9' as the tenth glyph in the picture, so it cannot share the 1-9 loop.
    table[size_t('0' - kFirstGlyphCode)] = kLowerBand + 9 * kGlyphWidth;
    constexpr std::string_view kMarks = "/:.-+*";
    for (size_t i = 0; i < kMarks.size(); ++i)
        table[size_t(kMarks[i] - kFirstGlyphCode)] = uint16_t(kLowerBand + kGlyphWidth * (10 + i));
    return table;
}

TextLines makeTextLines() {
    TextLines lines{};
    for (int i = 0; i < kTextLines; ++i) {
        // Space padding covers art shorter than 29 characters, and it also fills the unused last
        // byte.
        lines[size_t(i)].fill(' ');
        // The length byte is always 29, so every line is typed at full width and longer art is
        // cut.
        lines[size_t(i)][0] = kTypedCharacters;
        const std::string_view art = kTextArt[i];
        for (size_t c = 0; c < art.size() && c < kTypedCharacters; ++c)
            lines[size_t(i)][c + 1] = uint8_t(art[c]);
    }
    return lines;
}

}  // namespace

const Palette& introPalette() {
    // The table is built on the first call only, and later calls return the same object.
    static const Palette palette = makePalette();
    return palette;
}

const std::array<uint8_t, 320>& plasmaSine() {
    static const auto table = makePlasmaSine();
    return table;
}

const std::array<uint16_t, 256>& swayTable() {
    static const auto table = makeSwayTable();
    return table;
}

const CreditStamp& creditStamp() {
    static const CreditStamp stamp = makeCreditStamp();
    return stamp;
}

const GlyphTable& glyphTable() {
    static const GlyphTable table = makeGlyphTable();
    return table;
}

const TextLines& textLines() {
    static const TextLines lines = makeTextLines();
    return lines;
}

const uint8_t* exitText() {
    // The bytes are returned unchanged; the reader stops at the "$".
    return reinterpret_cast<const uint8_t*>(kExitText);
}

}  // namespace vx::intro
