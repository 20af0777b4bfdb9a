#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "screen/drawing.h"
#include "screen/font.h"
#include "shell/tracker.h"
#include "support/screen_memory.h"
#include "support/tracker_rig.h"

namespace vx::test {

// Keys as the keyboard BIOS hands them out: the scan code of the key's
// position and the character it types.
constexpr BiosKey key(uint8_t scan, char character) {
    return {scan, static_cast<uint8_t>(character)};
}
constexpr BiosKey kBackspaceKey{0x0E, 0x08};
constexpr BiosKey kShiftTabKey{0x0F, 0x00};
constexpr BiosKey kCtrlRight{0x74, 0x00};
constexpr BiosKey kCtrlLeft{0x73, 0x00};

// A tracker driven directly, its VGA in a planar mode and its memory full of
// noise, so that drawing into the wrong plane or the wrong place shows.
class EditorTest : public testing::Test {
  protected:
    EditorTest() { fillPlanesWithPattern(rig.pc()); }

    Tracker& t() { return rig.tracker; }
    const Vga& vga() { return rig.pc().vga; }

    TrackerRig rig;
};

// Whether planes 1 and 2 hold `text` as drawCellText draws it at the line and
// byte column: normal size leaves spaces alone, double size repeats each row.
inline bool cellsShow(const Vga& vga, int line, int byteColumn, const std::string& text, bool doubleHeight) {
    const int repeat = doubleHeight ? 2 : 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c == kCharSpace && !doubleHeight)
            continue;
        const uint8_t* rows = glyph(c) + kFirstDrawnRow;
        for (int r = 0; r < kDrawnRows; ++r)
            for (int k = 0; k < repeat; ++k) {
                const size_t at = size_t(line + repeat * r + k) * 90 + size_t(byteColumn) + i;
                if (vga.plane(1)[at] != rows[r] || vga.plane(2)[at] != rows[r])
                    return false;
            }
    }
    return true;
}

// Video memory as four planes of bytes, for comparing before and after.
using Planes = std::array<std::vector<uint8_t>, 4>;

inline Planes snapshotPlanes(const Vga& vga) {
    Planes planes;
    for (int p = 0; p < 4; ++p)
        planes[size_t(p)].assign(vga.plane(p), vga.plane(p) + Vga::kPlaneSize);
    return planes;
}

inline int pixelBit(const std::vector<uint8_t>& plane, int x, int y) {
    return plane[size_t(y) * 90 + size_t(x) / 8] >> (7 - x % 8) & 1;
}

// The pixels of plane 0 set on one line between x0 and x1 (bounds included).
inline int plane0PixelsSet(const Vga& vga, int y, int x0, int x1) {
    int count = 0;
    for (int x = x0; x <= x1; ++x)
        count += vga.plane(0)[size_t(y) * 90 + size_t(x) / 8] >> (7 - x % 8) & 1;
    return count;
}

}  // namespace vx::test
