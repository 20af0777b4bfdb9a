#include "screen/pointer.h"

#include "screen/video_mode.h"
#include "shell/tracker.h"

namespace vx {

namespace {

// A solid arrow, 16 pixels wide; the hot spot is the top-left pixel.
constexpr uint16_t kPointerShape[23] = {
    0x8000, 0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00, 0xFF80, 0xFFC0, 0xFFE0, 0xFFC0,
    0xFF00, 0xFE00, 0xFF00, 0xF700, 0xC380, 0x0380, 0x01C0, 0x01C0, 0x00E0, 0x00E0, 0x0040,
};
constexpr int kPointerLines = 23;
constexpr int kEraseBytes = 4;

// Plane 3 only, bit mask FFh, set/reset off: planes 0..2 stay as they are.
void selectPlane3(Machine& pc) {
    pc.outw(0x3C4, 0x0802);  // map mask: plane 3
    pc.outw(0x3CE, 0x0001);  // enable set/reset: none
    pc.outw(0x3CE, 0x0003);  // rotate 0, replace
    pc.outw(0x3CE, 0x0005);  // write mode 0
    pc.outw(0x3CE, 0xFF08);  // bit mask: all
}

}  // namespace

void erasePointer(Tracker& t) {
    Machine& pc = t.pc;
    selectPlane3(pc);
    for (int i = 0; i < kPointerLines; ++i) {
        const uint32_t line = static_cast<uint32_t>((t.screen.pointerY + i) * kBytesPerLine);
        for (int b = 0; b < kEraseBytes; ++b)
            pc.vga.writeMemory((line + t.screen.pointerX / 8 + b) & 0xFFFF, 0);
    }
    pc.outw(0x3C4, 0x0F02);
}

void drawPointer(Tracker& t, uint16_t x, uint16_t y) {
    Machine& pc = t.pc;
    selectPlane3(pc);
    for (int i = 0; i < kPointerLines; ++i) {
        const uint32_t bits = static_cast<uint32_t>(kPointerShape[i]) << 8 >> (x % 8);
        const uint32_t at = static_cast<uint32_t>((y + i) * kBytesPerLine + x / 8);
        pc.vga.writeMemory(at & 0xFFFF, static_cast<uint8_t>(bits >> 16));
        pc.vga.writeMemory((at + 1) & 0xFFFF, static_cast<uint8_t>(bits >> 8));
        pc.vga.writeMemory((at + 2) & 0xFFFF, static_cast<uint8_t>(bits));
    }
    pc.outw(0x3C4, 0x0F02);
}

}  // namespace vx
