#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "screen/font.h"
#include "shell/tracker.h"
#include "support/golden_png.h"
#include "support/tracker_rig.h"

namespace vx::test {

namespace keys {
constexpr BiosKey kEscape{0x01, 0x1B};
constexpr BiosKey kEnter{0x1C, 0x0D};
constexpr BiosKey kTab{0x0F, 0x09};
constexpr BiosKey kShiftTab{0x0F, 0x00};
constexpr BiosKey kSpace{0x39, 0x20};
constexpr BiosKey kBackspace{0x0E, 0x08};
constexpr BiosKey kUp{0x48, 0}, kDown{0x50, 0}, kLeft{0x4B, 0}, kRight{0x4D, 0};
constexpr BiosKey kPageUp{0x49, 0}, kPageDown{0x51, 0};
constexpr BiosKey kHome{0x47, 0}, kEnd{0x4F, 0}, kDelete{0x53, 0};
constexpr BiosKey kF1{0x3B, 0};
constexpr BiosKey shiftF(int n) {
    return {static_cast<uint8_t>(0x53 + n), 0};
}
constexpr BiosKey alt(uint8_t scan) {
    return {scan, 0};
}
constexpr BiosKey character(char c) {
    return {0x10, static_cast<uint8_t>(c)};
}
}  // namespace keys

constexpr uint16_t kLeftButton = 1;

// While nothing plays, an idle program sleeps until the next tick of the
// system timer (18.2 Hz): every input is held for longer than one tick so
// that the program sees it, and sees it before the next one.
constexpr double kStep = 60;

// The real program on a headless PC, with its state open to the test. The
// tracker lives on the program's thread; the test looks at it only while
// the program waits for its turn.
class RunningVorbix {
  public:
    RunningVorbix() : host(headlessConfig(folder.path())) {
        host.start([this](Machine& machine) {
            Tracker program(machine);
            tracker = &program;
            const int code = program.run();
            tracker = nullptr;
            return code;
        });
        host.runFor(2000);  // start-up and fade-in
    }

    Tracker& t() { return *tracker; }
    Machine& pc() { return host.machine(); }
    const Vga& vga() { return host.machine().vga; }

    void key(BiosKey key, double ms = kStep) {
        host.pressKey(key.scan, key.character);
        host.runFor(ms);
    }
    void type(const std::string& text) {
        for (char c : text)
            key(keys::character(c));
    }
    void moveTo(int x, int y) {
        pc().mouse.setPosition(x, y);
        host.runFor(kStep);
    }
    void press(int x, int y) {
        moveTo(x, y);
        host.setMouseButtons(kLeftButton);
        host.runFor(kStep);
    }
    void release() {
        host.setMouseButtons(0);
        host.runFor(kStep);
    }
    void click(int x, int y) {
        press(x, y);
        release();
    }
    // Where the main screen's button n answers: a point inside its box.
    void clickButton(int n) {
        const Box& box = t().layout.buttons[size_t(n)].box;
        click(box.x + box.width / 2, box.y + box.height / 2);
    }

    TempFolder folder;
    HeadlessHost host;
    Tracker* tracker = nullptr;
};

// Planes 0..2 of the video memory, the picture without the pointer.
using PicturePlanes = std::array<std::vector<uint8_t>, 3>;

inline PicturePlanes picturePlanes(const Vga& vga) {
    PicturePlanes planes;
    for (int p = 0; p < 3; ++p)
        planes[size_t(p)].assign(vga.plane(p), vga.plane(p) + Vga::kPlaneSize);
    return planes;
}

// The number of bytes of the first 720 lines that differ, outside a rectangle
// of whole bytes that the caller expects to change.
struct ByteRect {
    int byteLeft, top, byteRight, bottom;  // bounds included
};

inline int differingBytes(const PicturePlanes& a, const PicturePlanes& b, ByteRect ignored = {-1, -1, -1, -1}) {
    int count = 0;
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 90; ++x) {
                if (ignored.byteLeft <= x && x <= ignored.byteRight && ignored.top <= y && y <= ignored.bottom)
                    continue;
                const size_t at = size_t(y) * 90 + size_t(x);
                count += a[size_t(p)][at] != b[size_t(p)][at];
            }
    return count;
}

// The status line at line 171, byte column 50, in double height: planes 1
// and 2 hold the glyph rows of the message, each twice.
constexpr ByteRect kStatusLine = {50, 171, 81, 192};

inline bool statusShows(const Vga& vga, const char* message) {
    for (int i = 0; i < 32; ++i) {
        const uint8_t* rows = glyph(static_cast<uint8_t>(message[i])) + kFirstDrawnRow;
        for (int r = 0; r < kDrawnRows; ++r)
            for (int k = 0; k < 2; ++k) {
                const size_t at = size_t(171 + 2 * r + k) * 90 + size_t(50 + i);
                if (vga.plane(1)[at] != rows[r] || vga.plane(2)[at] != rows[r])
                    return false;
            }
    }
    return true;
}

// Compares the monitor's picture with tests/ui/golden/<name>.png. With
// VX_UPDATE_GOLDEN set, writes the picture there instead and skips.
inline void expectGolden(const Frame& frame, const std::string& name) {
    expectMatchesGolden(frame, "tests/ui/golden", name);
}

}  // namespace vx::test
