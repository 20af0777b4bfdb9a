#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "screen/drawing.h"
#include "shell/tracker.h"
#include "support/screen_memory.h"
#include "support/tracker_rig.h"

namespace vx::test {

// Video memory as four planes of bytes, for comparing before and after.
using Planes = std::array<std::vector<uint8_t>, 4>;

inline Planes snapshot(const Vga& vga) {
    Planes planes;
    for (int p = 0; p < 4; ++p)
        planes[size_t(p)].assign(vga.plane(p), vga.plane(p) + Vga::kPlaneSize);
    return planes;
}

inline uint8_t colourAt(const Planes& planes, int x, int y) {
    const size_t at = size_t(y) * 90 + size_t(x) / 8;
    const int bit = 7 - x % 8;
    uint8_t colour = 0;
    for (int p = 0; p < 4; ++p)
        colour |= uint8_t(((planes[size_t(p)][at] >> bit) & 1) << p);
    return colour;
}

inline uint8_t colourAt(const Vga& vga, int x, int y) {
    const size_t at = size_t(y) * 90 + size_t(x) / 8;
    const int bit = 7 - x % 8;
    uint8_t colour = 0;
    for (int p = 0; p < 4; ++p)
        colour |= uint8_t(((vga.plane(p)[at] >> bit) & 1) << p);
    return colour;
}

// A tracker whose VGA is in the planar mode, its memory filled with a
// pattern in all four planes, so a routine that touches a pixel or a plane
// it should not shows up.
class ScreenTest : public testing::Test {
  protected:
    ScreenTest() { fillPlanesWithPattern(rig.pc()); }

    Tracker& t() { return rig.tracker; }
    const Vga& vga() { return rig.pc().vga; }

    TrackerRig rig;
};

}  // namespace vx::test
