#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

// A picture as the monitor shows it: one row per scan line, pixels 0xFFRRGGBB.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

}  // namespace vx
