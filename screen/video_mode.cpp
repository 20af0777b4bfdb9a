/*
 * Programs the VGA for the 720-pixel planar mode and drives what it shows. Mode 0x12 is set first.
 * The 28 MHz dot clock and a CRTC table are then written under a sequencer reset, followed by the
 * palettes. The display start address is derived from a scroll top as line × 90 bytes.
 * followPointer keeps that scroll top so the pointer stays inside the 480-line window over the
 * 698-line virtual screen.
 */
#include "screen/video_mode.h"

#include "platform/interrupts.h"
#include "platform/vga_access.h"
#include "screen/pointer.h"
#include "screen/screen.h"

namespace vx {

namespace {

using vga::readIndexed;
using vga::writeIndexed;
constexpr uint16_t kSequencer = vga::kSequencerIndex;
constexpr uint16_t kCrtc = vga::kCrtcIndex;

// CRTC registers 00h..18h of the 720 x 480 timing on the 28.322 MHz clock.
constexpr uint8_t kCrtcTable[25] = {
    0x6D, 0x59, 0x5A, 0x90, 0x60, 0x89, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xEA, 0xAC, 0xDF, 0x2D, 0x00, 0xE7, 0x04, 0xE3, 0xFF,
};

void writeStartAddress(Machine& pc, uint16_t address) {
    writeIndexed(pc, kCrtc, vga::kCrtcStartAddressHigh, static_cast<uint8_t>(address >> 8));
    writeIndexed(pc, kCrtc, vga::kCrtcStartAddressLow, static_cast<uint8_t>(address));
}

}  // namespace

void setDisplayEnabled(Screen& s, bool on) {
    const uint8_t clocking = readIndexed(s.pc, kSequencer, vga::kSeqClockingMode);
    // Turning on clears bits 5..7 with mask 0x1F; turning off sets the screen-off bit and leaves
    // the other bits as read.
    writeIndexed(s.pc, kSequencer, vga::kSeqClockingMode,
                 on ? (clocking & 0x1F) : (clocking | vga::kClockingScreenOff));
}

void writeWorkingPalette(Screen& s, int count) {
    // The DAC index advances by itself after each entry's three components, so one index write
    // covers all count entries.
    s.pc.out(vga::kDacWriteIndex, 0);
    for (int entry = 0; entry < count; ++entry)
        for (uint8_t component : s.screen.workingPalette[entry])
            s.pc.out(vga::kDacData, component);
}

void setScreenMode(Screen& s) {
    Machine& pc = s.pc;
    pc.vga.setMode(0x12);
    // The BIOS text column count follows the 90 bytes per line of the new mode.
    pc.bios.textColumns = kBytesPerLine;
    setDisplayEnabled(s, false);
    pc.mouse.setHorizontalRange(0, kPointerMaxX);
    pc.mouse.setVerticalRange(0, kPointerMaxY);
    {
        // The clock and timing registers are changed with interrupts off, so nothing reaches the
        // VGA halfway through.
        InterruptsDisabled guard(pc.interruptFlag());
        // The sequencer is held in reset while the dot clock changes, and is released by the write
        // of 0x03.
        writeIndexed(pc, kSequencer, vga::kSeqReset, 0x01);  // synchronous reset
        pc.out(vga::kMiscOutputWrite, pc.in(vga::kMiscOutputRead) | vga::kMiscDotClock28MHz);
        writeIndexed(pc, kSequencer, vga::kSeqReset, 0x03);
        // The CRTC protect bit is cleared first; while it is set, registers 0..7 of the table
        // would not take the new values.
        writeIndexed(pc, kCrtc, vga::kCrtcVerticalRetraceEnd,
                     readIndexed(pc, kCrtc, vga::kCrtcVerticalRetraceEnd) & ~vga::kCrtcProtectBit);
        for (uint8_t reg = 0; reg < sizeof kCrtcTable; ++reg)
            writeIndexed(pc, kCrtc, reg, kCrtcTable[reg]);
        // All four planes are enabled for writes again.
        writeIndexed(pc, kSequencer, vga::kSeqMapMask, 0x0F);
    }
    pc.vga.setAllPaletteRegisters(kAttributePalette.data());
    writeWorkingPalette(s, 16);
}

void waitRetrace(Screen& s) {
    vga::waitRetrace(s.pc);
}

void followPointer(Screen& s, uint16_t x, uint16_t y) {
    uint16_t& top = s.screen.scrollTop;
    // When the pointer is at or below the bottom line, the window moves down so y becomes its last
    // line; for example, y = 500 gives top = 21.
    if (top + kVisibleLines - 1 <= y)
        top = static_cast<uint16_t>(y - (kVisibleLines - 1));
    // When the pointer is at or above the top line, the window moves up so y becomes its first
    // line.
    if (top >= y)
        top = y;
    writeStartAddress(s.pc, static_cast<uint16_t>(top * kBytesPerLine));
    erasePointer(s);
    drawPointer(s, x, y);
    s.screen.pointerX = x;
    s.screen.pointerY = y;
}

void setScrollTop(Screen& s, uint16_t line) {
    // Only the start address changes; scrollTop stays as it was, so the next followPointer works
    // from the old value.
    writeStartAddress(s.pc, static_cast<uint16_t>(line * kBytesPerLine));
}

}  // namespace vx
