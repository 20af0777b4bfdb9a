#pragma once
// Helpers of the intro tests: a PC in the intro's screen mode, and memory
// read back by pixel.
#include <cstdint>
#include <filesystem>

#include "intro/effects.h"
#include "intro/intro_mode.h"
#include "platform/headless/headless_host.h"
#include "support/tracker_rig.h"

namespace vx::test {

// A headless PC driven from the test's thread, in the intro's screen mode.
class IntroPc {
  public:
    IntroPc() : host(headlessConfig(folder.path())) { intro::setIntroMode(pc()); }
    Machine& pc() { return host.machine(); }

    // The byte of pixel x (0-639) of memory line `line`.
    uint8_t pixel(int x, int line) {
        return host.machine().vga.plane(x % 4)[size_t(line * intro::kBytesPerLine + x / 4)];
    }
    void setPixel(int x, int line, uint8_t colour) {
        pc().outw(0x3C4, uint16_t(0x02 | (1 << (x % 4)) << 8));
        pc().vga.writeMemory(uint32_t(line * intro::kBytesPerLine + x / 4), colour);
    }
    void fillLines(int first, int last, uint8_t colour) {
        pc().outw(0x3C4, 0x0F02);
        for (int line = first; line <= last; ++line)
            for (int b = 0; b < intro::kBytesPerLine; ++b)
                pc().vga.writeMemory(uint32_t(line * intro::kBytesPerLine + b), colour);
    }

    TempFolder folder;
    HeadlessHost host;
};

}  // namespace vx::test
