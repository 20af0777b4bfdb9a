#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

// A picture in colours 0..7 as the VGA holds it: planes 0..2, one bit per
// pixel, rows of `widthBytes` bytes, the leftmost pixel in bit 7.
struct PlanarPicture {
    int widthBytes = 0;
    int height = 0;
    std::array<std::vector<uint8_t>, 3> planes;

    uint8_t colourAt(int x, int y) const;
    const uint8_t* plane(int p) const { return planes[static_cast<size_t>(p)].data(); }
};

constexpr int kTextureSize = 48;
constexpr int kTextureRowBytes = 6;
// The tallest button face (50 lines, 2 bytes wide) reads the button texture
// up to byte 295 of each plane.
constexpr int kButtonTexturePlaneBytes = 296;
constexpr int kLogoWidth = 144;
constexpr int kLogoHeight = 89;
constexpr int kMeterWidth = 8;
constexpr int kMeterHeight = 32;
constexpr int kMutedWidth = 64;
constexpr int kMutedHeight = 32;

// Dark shades 1..5, repeated over the whole screen.
const PlanarPicture& backgroundTexture();
// Colours 1..7, the faces of the buttons; each plane runs on to 296 bytes.
const PlanarPicture& buttonTexture();
// The emblem and the name, colours 0..7.
const PlanarPicture& logoPicture();
// One level meter bar at full level: eight blocks of four lines.
const PlanarPicture& meterPicture();
// Over the meters of a muted channel: a shaded diagonal cross on black.
const PlanarPicture& mutedPicture();

}  // namespace vx
