/*
 * Draws and erases the pointer by writing to plane 3 alone, so the picture in planes 0..2 stays
 * intact and needs no saving. Each routine first sets the VGA for plain plane-3 writes, then
 * restores the map mask to all four planes. Erasing clears at the position stored in the screen
 * state, so that position must match the last draw.
 */
#include "screen/pointer.h"

#include "platform/vga_access.h"
#include "screen/screen.h"
#include "screen/video_mode.h"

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
    vga::writeIndexed(pc, vga::kSequencerIndex, vga::kSeqMapMask, 0x08);  // plane 3
    vga::writeIndexed(pc, vga::kGraphicsIndex, vga::kGcEnableSetReset, 0x00);
    vga::writeIndexed(pc, vga::kGraphicsIndex, vga::kGcDataRotate, 0x00);  // rotate 0, replace
    vga::writeIndexed(pc, vga::kGraphicsIndex, vga::kGcMode, 0x00);        // write mode 0
    vga::writeIndexed(pc, vga::kGraphicsIndex, vga::kGcBitMask, 0xFF);
}

}  // namespace

// Clears four bytes per line from the byte holding the stored X, one more than a drawn line spans.
void erasePointer(Screen& s) {
    Machine& pc = s.pc;
    selectPlane3(pc);
    for (int i = 0; i < kPointerLines; ++i) {
        const uint32_t line = static_cast<uint32_t>((s.screen.pointerY + i) * kBytesPerLine);
        for (int b = 0; b < kEraseBytes; ++b)
            pc.vga.writeMemory((line + s.screen.pointerX / 8 + b) & 0xFFFF, 0);
    }
    vga::writeIndexed(pc, vga::kSequencerIndex, vga::kSeqMapMask, 0x0F);
}

void drawPointer(Screen& s, uint16_t x, uint16_t y) {
    Machine& pc = s.pc;
    selectPlane3(pc);
    for (int i = 0; i < kPointerLines; ++i) {
        // The row is widened to 24 bits and shifted by x % 8: at x = 13, 0x8000 becomes 0x040000,
        // bit 2 of byte 1.
        const uint32_t bits = static_cast<uint32_t>(kPointerShape[i]) << 8 >> (x % 8);
        const uint32_t at = static_cast<uint32_t>((y + i) * kBytesPerLine + x / 8);
        pc.vga.writeMemory(at & 0xFFFF, static_cast<uint8_t>(bits >> 16));
        pc.vga.writeMemory((at + 1) & 0xFFFF, static_cast<uint8_t>(bits >> 8));
        pc.vga.writeMemory((at + 2) & 0xFFFF, static_cast<uint8_t>(bits));
    }
    vga::writeIndexed(pc, vga::kSequencerIndex, vga::kSeqMapMask, 0x0F);
}

}  // namespace vx
