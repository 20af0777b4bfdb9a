// The logo and the font picture, drawn once from the letter shapes.
#include <cstdlib>
#include <string_view>

#include "intro/assets.h"
#include "intro/letter_shapes.h"

namespace vx::intro {

namespace {

constexpr std::string_view kBoardName = "VOLTHAVEN";
constexpr std::string_view kBoardSubtitle = "BULLETIN BOARD SYSTEM";

// These are the first indices of the palette's grey and red ramps; larger offsets are darker.
constexpr uint8_t kGreyRampStart = 224, kRedRampStart = 240;

// A line of text built from the letter shapes, scaled and centred across the logo.
struct Lettering {
    std::string_view text;
    int top;
    int scaleX, scaleY;
    int gap;  // pixels between letters
};

bool letteringPixel(const Lettering& l, int x, int y) {
    // For the name, the advance is 5 × 6 + 4 = 34, the width is 9 × 34 - 4 = 302 and the left edge
    // is (320 - 302) / 2 = 9.
    const int advance = kShapeWidth * l.scaleX + l.gap;
    const int width = int(l.text.size()) * advance - l.gap;
    const int left = (kLogoWidth - width) / 2;
    // The neighbour and shadow tests below pass shifted coordinates, which can fall left of the
    // text or above it; those are blank here.
    if (x < left || y < l.top)
        return false;
    const int letter = (x - left) / advance, inLetter = (x - left) % advance;
    // Gap columns between letters and columns past the last letter are blank.
    if (letter >= int(l.text.size()) || inLetter >= kShapeWidth * l.scaleX)
        return false;
    return shapePixel(l.text[size_t(letter)], inLetter / l.scaleX, (y - l.top) / l.scaleY);
}

constexpr Lettering kName{kBoardName, 4, 6, 6, 4};
constexpr Lettering kSubtitle{kBoardSubtitle, 61, 2, 2, 3};
constexpr int kNameHeight = kShapeHeight * 6;
constexpr int kRuleRow = 53;

LogoPicture makeLogo() {
    LogoPicture logo{};
    for (int y = 0; y < kLogoHeight; ++y) {
        for (int x = 0; x < kLogoWidth; ++x) {
            uint8_t& pixel = logo[size_t(y * kLogoWidth + x)];
            // The branch order gives the name priority over its shadow, then the rule, then the
            // subtitle and its shadow.
            if (letteringPixel(kName, x, y)) {
                // Red, bright at the top of the letters and darker below; a
                // grey rim lights their upper left edges.
                const bool rim = !letteringPixel(kName, x, y - 1) || !letteringPixel(kName, x - 1, y);
                // The row offset 0-41 times 14 / 41 spreads the red from 240 at the top to 254 at
                // the bottom row.
                pixel = rim ? kGreyRampStart + 1 : uint8_t(kRedRampStart + (y - kName.top) * 14 / (kNameHeight - 1));
            } else if (letteringPixel(kName, x - 3, y - 3)) {
                // The same lettering moved 3 pixels down and right, drawn only where the letters
                // themselves are not.
                pixel = kGreyRampStart + 12;  // drop shadow
            } else if (y == kRuleRow || y == kRuleRow + 2) {
                // A rule that fades towards both ends.
                const int distance = std::abs(x - kLogoWidth / 2);
                // Distances 0-149 pick grey 224-238, brightest at the centre; pixels farther out
                // stay colour 0.
                if (distance < 150)
                    pixel = uint8_t(kGreyRampStart + distance / 10);
            } else if (letteringPixel(kSubtitle, x, y)) {
                // The subtitle's rows 61-74 halve to grey 224-230, darkening downwards.
                pixel = uint8_t(kGreyRampStart + (y - kSubtitle.top) / 2);
            } else if (letteringPixel(kSubtitle, x - 1, y - 1)) {
                pixel = kRedRampStart + 10;
            }
        }
    }
    return logo;
}

// Each glyph: the shape doubled, light above and darker below, with a shadow
// one pixel down and right.
void drawGlyphInto(FontPicture& font, char character, int left, int top) {
    constexpr int kScale = 2, kShapeTop = 1;
    auto body = [&](int column, int row) {
        // Negative coordinates map to -1 instead of being divided, since -1 / 2 truncates to 0 and
        // would repeat the first shape column or row.
        return shapePixel(character, column < 0 ? -1 : column / kScale,
                          row < kShapeTop ? -1 : (row - kShapeTop) / kScale);
    };
    for (int row = 0; row < kGlyphHeight; ++row)
        for (int column = 0; column < kGlyphWidth; ++column) {
            uint8_t colour = 0;
            // Glyph rows below 8 are light and the rest are dark, so the split falls inside shape
            // row 3, which covers rows 7 and 8.
            if (body(column, row))
                colour = row < kShapeTop + kShapeHeight ? kGlyphLight : kGlyphDark;
            else if (body(column - 1, row - 1))
                colour = kGlyphShadow;
            // Every pixel of the 11 × 17 cell is written, including zeros, so each glyph replaces
            // whatever was in its cell.
            font[size_t((top + row) * kFontPictureWidth + left + column)] = colour;
        }
}

FontPicture makeFont() {
    FontPicture font{};
    for (char c = 'A'; c <= 'Z'; ++c)
        drawGlyphInto(font, c, kGlyphWidth * (c - 'A'), 0);
    constexpr std::string_view kLowerBand = "1234567890/:.-+*";
    // The lower band's order must match the offsets makeGlyphTable assigns: digits 1-9, then 0,
    // then the marks.
    for (size_t i = 0; i < kLowerBand.size(); ++i)
        drawGlyphInto(font, kLowerBand[i], kGlyphWidth * int(i), kGlyphHeight);
    return font;
}

}  // namespace

const LogoPicture& logoPicture() {
    // The picture is built on the first call only, and later calls return the same object.
    static const LogoPicture logo = makeLogo();
    return logo;
}

const FontPicture& fontPicture() {
    static const FontPicture font = makeFont();
    return font;
}

}  // namespace vx::intro
