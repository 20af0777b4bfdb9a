// The screen's pictures, drawn in code: a dark plasma for the background, a
// brushed gradient for the button faces, the emblem and name, the meter bar
// and the muted cross. Each is computed once, in colours 0..7, and kept in
// the planar layout that the drawing routines copy straight to the VGA.
#include "screen/pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vx {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Ordered dithering: a shade between two colours becomes a fine pattern.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint8_t dither(double shade, int x, int y, int lowest, int highest) {
    const double threshold = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
    const int colour = static_cast<int>(std::floor(shade + threshold));
    return static_cast<uint8_t>(std::clamp(colour, lowest, highest));
}

// Noise that repeats every 48 pixels both ways, 0 to 1.
double tileNoise(int x, int y) {
    uint32_t h = static_cast<uint32_t>(((x % kTextureSize) + kTextureSize) % kTextureSize) * 374761393u +
                 static_cast<uint32_t>(((y % kTextureSize) + kTextureSize) % kTextureSize) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

template <typename ColourAt>
PlanarPicture pack(int width, int height, ColourAt colourAt) {
    PlanarPicture picture;
    picture.widthBytes = width / 8;
    picture.height = height;
    for (auto& plane : picture.planes)
        plane.assign(static_cast<size_t>(picture.widthBytes * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t colour = colourAt(x, y);
            const size_t at = static_cast<size_t>(y * picture.widthBytes + x / 8);
            for (int p = 0; p < 3; ++p)
                if ((colour >> p) & 1)
                    picture.planes[static_cast<size_t>(p)][at] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    return picture;
}

// A low-contrast plasma of the darkest shades, seamless at 48 pixels.
uint8_t backgroundAt(int x, int y) {
    const double u = kTau * x / kTextureSize, v = kTau * y / kTextureSize;
    const double plasma = std::sin(u) + std::sin(v) + std::sin(u + v) + 0.6 * std::sin(2 * u - v);
    const double shade = 2.05 + 0.28 * plasma + 0.5 * (tileNoise(x, y) - 0.5);
    return dither(shade, x, y, 1, 5);
}

// Light at the top of the face and darker towards the bottom, with faint
// horizontal brush strokes.
uint8_t buttonFaceAt(int x, int y) {
    const double slope = y <= 20 ? 5.9 - 2.3 * y / 20.0 : 3.6 - 0.03 * (y - 20);
    const double stroke =
        0.35 * (tileNoise(0, y) - 0.5) + 0.2 * std::sin(kTau * (2 * x + 48 * tileNoise(1, y)) / kTextureSize);
    return dither(slope + stroke, x, y, 1, 7);
}

// --- The logo: a lit sphere in an orbit ring above the name ---------------

constexpr int kLogoScreenX = 168, kLogoScreenY = 9;  // where drawLogo puts it
constexpr double kSphereX = 60, kSphereY = 30, kSphereRadius = 23;
constexpr double kRingA = 40, kRingB = 10, kRingTilt = -0.35, kRingHalfWidth = 0.075;

constexpr int kLetterCells = 6, kLetterRows = 7, kCell = 3;
constexpr int kLetterWidth = kLetterCells * kCell, kLetterGap = 2;
constexpr int kNameY = 60;
constexpr const char* kName[6][kLetterRows] = {
    {"##..##", "##..##", "##..##", "##..##", "##..##", ".####.", "..##.."},  // V
    {".####.", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."},  // O
    {"#####.", "##..##", "##..##", "#####.", "##.##.", "##..##", "##..##"},  // R
    {"#####.", "##..##", "##..##", "#####.", "##..##", "##..##", "#####."},  // B
    {"######", "..##..", "..##..", "..##..", "..##..", "..##..", "######"},  // I
    {"##..##", "##..##", ".####.", "..##..", ".####.", "##..##", "##..##"},  // X
};

struct LogoLayer {
    bool solid = false;
    uint8_t colour = 0;
};

LogoLayer nameAt(int x, int y) {
    const int ly = y - kNameY;
    if (ly < 0 || ly >= kLetterRows * kCell)
        return {};
    // Leaning forward: the top rows are pushed right.
    const int lx = x - 3 - (kLetterRows * kCell - 1 - ly) / 5;
    if (lx < 0)
        return {};
    const int letter = lx / (kLetterWidth + kLetterGap);
    const int inLetter = lx % (kLetterWidth + kLetterGap);
    if (letter >= 6 || inLetter >= kLetterWidth)
        return {};
    if (kName[letter][ly / kCell][inLetter / kCell] != '#')
        return {};
    // Chrome: bright sky fading down, a dark horizon, light rising again.
    const double t = (ly + 0.5) / (kLetterRows * kCell);
    const double shade = t < 0.5 ? 7.4 - 5.0 * t : 2.6 + 6.0 * (t - 0.5);
    return {true, dither(shade, x, y, 2, 7)};
}

LogoLayer sphereAt(int x, int y) {
    const double dx = (x + 0.5 - kSphereX) / kSphereRadius, dy = (y + 0.5 - kSphereY) / kSphereRadius;
    const double r2 = dx * dx + dy * dy;
    if (r2 > 1)
        return {};
    const double dz = std::sqrt(1 - r2);
    const double lx = -0.52, ly = -0.62, lz = 0.59;  // light from the upper left, towards the viewer
    const double diffuse = std::max(0.0, dx * lx + dy * ly + dz * lz);
    const double reflect = 2 * diffuse * dz - lz;  // the reflection's part towards the eye
    const double highlight = std::pow(std::max(0.0, reflect), 24);
    double shade = 1.2 + 4.6 * std::pow(diffuse, 1.3) + 2.2 * highlight;
    // An FM waveform engraved across the face.
    const double wave = 0.28 * std::sin(dx * 7.5) + 0.12 * std::sin(dx * 19.0 + 1.0);
    if (std::fabs(dy - wave) < 0.07 && r2 < 0.85)
        shade = 0.6;
    return {true, dither(shade, x, y, 0, 7)};
}

// The ring around the sphere; `front` tells whether this part passes in front.
LogoLayer ringAt(int x, int y, bool& front) {
    const double dx = x + 0.5 - kSphereX, dy = y + 0.5 - kSphereY;
    const double u = dx * std::cos(kRingTilt) + dy * std::sin(kRingTilt);
    const double v = -dx * std::sin(kRingTilt) + dy * std::cos(kRingTilt);
    const double e = std::sqrt((u / kRingA) * (u / kRingA) + (v / kRingB) * (v / kRingB));
    if (std::fabs(e - 1) > kRingHalfWidth)
        return {};
    front = v > 0;
    const double across = (e - 1) / kRingHalfWidth;  // -1 inner edge .. 1 outer edge
    const double shade = (front ? 6.8 : 4.6) - 1.6 * across * across - 1.2 * (u / kRingA);
    return {true, dither(shade, x, y, 2, 7)};
}

LogoLayer logoObjectAt(int x, int y) {
    if (x < 0 || y < 0 || x >= kLogoWidth || y >= kLogoHeight)
        return {};
    if (const LogoLayer name = nameAt(x, y); name.solid)
        return name;
    bool front = false;
    const LogoLayer ring = ringAt(x, y, front);
    if (ring.solid && front)
        return ring;
    if (const LogoLayer sphere = sphereAt(x, y); sphere.solid)
        return sphere;
    return ring;
}

uint8_t logoAt(int x, int y) {
    if (const LogoLayer object = logoObjectAt(x, y); object.solid)
        return object.colour;
    // A black outline one pixel round everything, and a shadow cast down right.
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox)
            if (logoObjectAt(x + ox, y + oy).solid)
                return 0;
    if (logoObjectAt(x - 2, y - 3).solid || logoObjectAt(x - 3, y - 3).solid)
        return 0;
    // Elsewhere the background shows through, so the logo sits on the panel.
    return backgroundAt(kLogoScreenX + x, kLogoScreenY + y);
}

// --- Meters ----------------------------------------------------------------

// Eight stacked blocks of four lines: a light top line, two lines of the
// block's fill with a light left and a dark right pixel, a dark bottom line.
uint8_t meterAt(int x, int y) {
    constexpr uint8_t kFill[8] = {6, 6, 5, 5, 4, 4, 3, 3};
    const int last = kMeterWidth - 1;
    switch (y % 4) {
        case 0:
            return x == last ? 3 : 7;
        case 3:
            return x == 0 ? 3 : 2;
        default:
            return x == 0 ? 7 : x == last ? 2 : kFill[y / 4];
    }
}

// Two bevelled bars from corner to corner, brightest along their middles.
uint8_t mutedAt(int x, int y) {
    constexpr double kHalfWidth = 5.5;
    const double px = x + 0.5, py = y + 0.5;
    const double length = std::hypot(kMutedWidth, kMutedHeight);
    const double down = (kMutedHeight * px - kMutedWidth * py) / length;  // from top-left to bottom-right
    const double up = (kMutedHeight * px - kMutedWidth * (kMutedHeight - py)) / length;
    double shade = -1;
    for (double across : {down, up}) {
        if (std::fabs(across) >= kHalfWidth)
            continue;
        const double t = across / kHalfWidth;  // -1 .. 1 over the bar
        // Light from above: the upper flank brighter than the lower one.
        shade = std::max(shade, 6.6 - 2.4 * std::fabs(t) - 1.6 * std::max(0.0, t));
    }
    if (shade < 0)
        return 0;
    return dither(shade, x, y, 1, 7);
}

}  // namespace

uint8_t PlanarPicture::colourAt(int x, int y) const {
    const size_t at = static_cast<size_t>(y * widthBytes + x / 8);
    const int bit = 7 - x % 8;
    uint8_t colour = 0;
    for (int p = 0; p < 3; ++p)
        colour |= static_cast<uint8_t>(((planes[static_cast<size_t>(p)][at] >> bit) & 1) << p);
    return colour;
}

const PlanarPicture& backgroundTexture() {
    static const PlanarPicture picture = pack(kTextureSize, kTextureSize, backgroundAt);
    return picture;
}

const PlanarPicture& buttonTexture() {
    static const PlanarPicture picture = [] {
        PlanarPicture p = pack(kTextureSize, kTextureSize, buttonFaceAt);
        // Tall faces read on past the last row: give them the first rows again.
        for (auto& plane : p.planes) {
            const size_t size = plane.size();
            plane.resize(kButtonTexturePlaneBytes);
            for (size_t i = size; i < plane.size(); ++i)
                plane[i] = plane[i - size];
        }
        return p;
    }();
    return picture;
}

const PlanarPicture& logoPicture() {
    static const PlanarPicture picture = pack(kLogoWidth, kLogoHeight, logoAt);
    return picture;
}

const PlanarPicture& meterPicture() {
    static const PlanarPicture picture = pack(kMeterWidth, kMeterHeight, meterAt);
    return picture;
}

const PlanarPicture& mutedPicture() {
    static const PlanarPicture picture = pack(kMutedWidth, kMutedHeight, mutedAt);
    return picture;
}

}  // namespace vx
