#pragma once
// Register programming shared by the VGA tests and the scan-out benchmark:
// the tracker's 720x480 mode and the intro's unchained 256-colour mode, set up
// through the ports exactly as the programs do it.
#include <array>
#include <cstdint>

#include "platform/vga.h"

namespace vx::vgatest {

inline void seqOut(Vga& vga, uint8_t index, uint8_t value) {
    vga.outw(0x3C4, uint16_t(index | value << 8));
}
inline void gcOut(Vga& vga, uint8_t index, uint8_t value) {
    vga.outw(0x3CE, uint16_t(index | value << 8));
}
inline void crtcOut(Vga& vga, uint8_t index, uint8_t value) {
    vga.outw(0x3D4, uint16_t(index | value << 8));
}
inline uint8_t crtcIn(Vga& vga, uint8_t index) {
    vga.out(0x3D4, index);
    return vga.in(0x3D5);
}
// Attribute registers are written with the palette address source bit set, as
// the intro does (index 30h for register 10h), so the display keeps its palette.
inline void attrOut(Vga& vga, uint8_t index, uint8_t value) {
    vga.in(0x3DA);
    vga.out(0x3C0, uint8_t(index | 0x20));
    vga.out(0x3C0, value);
}
inline void dacOut(Vga& vga, uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    vga.out(0x3C8, index);
    vga.out(0x3C9, r);
    vga.out(0x3C9, g);
    vga.out(0x3C9, b);
}

constexpr std::array<uint8_t, 25> kTrackerCrtc = {0x6D, 0x59, 0x5A, 0x90, 0x60, 0x89, 0x0B, 0x3E, 0x00,
                                                  0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xEA, 0xAC,
                                                  0xDF, 0x2D, 0x00, 0xE7, 0x04, 0xE3, 0xFF};
constexpr uint8_t kTrackerPalette[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 0};
constexpr int kTrackerBytesPerLine = 90;

// Mode 12h turned into 720x480 on the 28 MHz clock, display left on.
inline void setTrackerMode(Vga& vga) {
    vga.setMode(0x12);
    seqOut(vga, 0x01, uint8_t(vga.seq(0x01) | 0x20));
    seqOut(vga, 0x00, 0x01);
    vga.out(0x3C2, uint8_t(vga.in(0x3CC) | 0x04));
    seqOut(vga, 0x00, 0x03);
    crtcOut(vga, 0x11, uint8_t(crtcIn(vga, 0x11) & 0x7F));
    for (uint8_t i = 0; i < kTrackerCrtc.size(); ++i)
        crtcOut(vga, i, kTrackerCrtc[i]);
    seqOut(vga, 0x02, 0x0F);
    vga.setAllPaletteRegisters(kTrackerPalette);
    seqOut(vga, 0x01, uint8_t(vga.seq(0x01) & 0x1F));
}

// Mode 13h unchained, 160-byte lines, 480 scan lines of 240 doubled rows.
inline void setUnchainedMode(Vga& vga) {
    vga.setMode(0x13);
    seqOut(vga, 0x04, uint8_t((vga.seq(0x04) & 0xF7) | 0x04));
    seqOut(vga, 0x02, 0x0F);
    crtcOut(vga, 0x14, uint8_t(vga.crtc(0x14) & 0xBF));
    crtcOut(vga, 0x17, uint8_t(vga.crtc(0x17) | 0x40));
    vga.out(0x3C2, 0xE3);
    crtcOut(vga, 0x11, 0x2C);
    const uint8_t regs[][2] = {{0x06, 0x0D}, {0x07, 0x3E}, {0x10, 0xEA}, {0x11, 0xAC},
                               {0x12, 0xDF}, {0x15, 0xE7}, {0x16, 0x06}, {0x13, 0x50}};
    for (const auto& r : regs)
        crtcOut(vga, r[0], r[1]);
}

// 0xFFRRGGBB of a DAC colour, 6-bit components widened as the DAC does.
inline uint32_t rgbOf(uint8_t r, uint8_t g, uint8_t b) {
    auto widen = [](uint8_t v) { return uint32_t(v * 255 + 31) / 63; };
    return 0xFF000000u | widen(r) << 16 | widen(g) << 8 | widen(b);
}

}  // namespace vx::vgatest
