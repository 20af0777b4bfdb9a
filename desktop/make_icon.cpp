// Writes the desktop icon: the logo the tracker shows at the top of its
// screen, in its own colours, smoothly enlarged onto a black square.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/png_writer.h"
#include "screen/palette.h"
#include "screen/pictures.h"

namespace {

constexpr int kIconSize = 256;

struct Rgb {
    double r, g, b;
};

Rgb colourOf(int index) {
    const vx::PaletteEntry& entry = vx::kTargetPalette[size_t(index)];
    return {entry[0] * 255.0 / 63, entry[1] * 255.0 / 63, entry[2] * 255.0 / 63};
}

Rgb logoAt(int x, int y) {
    const vx::PlanarPicture& logo = vx::logoPicture();
    x = std::clamp(x, 0, vx::kLogoWidth - 1);
    y = std::clamp(y, 0, vx::kLogoHeight - 1);
    return colourOf(logo.colourAt(x, y));
}

// The logo between its pixels, weighted by distance (bilinear).
Rgb sample(double x, double y) {
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    const Rgb a = logoAt(x0, y0), b = logoAt(x0 + 1, y0), c = logoAt(x0, y0 + 1), d = logoAt(x0 + 1, y0 + 1);
    auto mix = [&](double Rgb::*part) {
        return (a.*part * (1 - fx) + b.*part * fx) * (1 - fy) + (c.*part * (1 - fx) + d.*part * fx) * fy;
    };
    return {mix(&Rgb::r), mix(&Rgb::g), mix(&Rgb::b)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vx_make_icon OUT.png\n");
        return 2;
    }
    const double scale = double(vx::kLogoWidth) / kIconSize;  // logo pixels per icon pixel
    const int height = int(std::lround(vx::kLogoHeight / scale));
    const int top = (kIconSize - height) / 2;

    vx::Frame icon;
    icon.width = kIconSize;
    icon.height = kIconSize;
    icon.pixels.assign(size_t(kIconSize) * kIconSize, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            // Pixel centres map onto pixel centres.
            const Rgb rgb = sample((x + 0.5) * scale - 0.5, (y + 0.5) * scale - 0.5);
            const auto channel = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 255.0))); };
            icon.pixels[size_t(top + y) * kIconSize + size_t(x)] =
                channel(rgb.r) << 16 | channel(rgb.g) << 8 | channel(rgb.b);
        }
    }
    if (!vx::writePng(argv[1], icon)) {
        std::fprintf(stderr, "vx_make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
