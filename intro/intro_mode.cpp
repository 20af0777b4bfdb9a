#include "intro/intro_mode.h"

#include "intro/vga_ports.h"

namespace vx::intro {

namespace {

struct CrtcValue {
    uint8_t index;
    uint8_t value;
};

// 480 displayed scan lines on the 25 MHz clock, 160-byte lines.
constexpr CrtcValue kTweakedCrtc[] = {
    {0x06, 0x0D}, {0x07, 0x3E}, {0x10, 0xEA}, {0x11, 0xAC}, {0x12, 0xDF}, {0x15, 0xE7}, {0x16, 0x06}, {0x13, 0x50},
};

constexpr uint8_t kLineCompare = 160;

}  // namespace

void setIntroMode(Machine& pc) {
    pc.vga.setMode(0x13);
    const uint8_t memoryMode = readIndexed(pc, kSequencerIndex, 0x04);
    writeIndexed(pc, kSequencerIndex, 0x04, uint8_t((memoryMode & 0xF7) | 0x04));  // chain-4 off
    setMapMask(pc, 0x0F);
    for (uint32_t offset = 0; offset < 0xFFFF; ++offset)
        pc.vga.writeMemory(offset, 0);
    writeIndexed(pc, kCrtcIndex, 0x14, uint8_t(readIndexed(pc, kCrtcIndex, 0x14) & 0xBF));  // doubleword off
    writeIndexed(pc, kCrtcIndex, 0x17, uint8_t(readIndexed(pc, kCrtcIndex, 0x17) | 0x40));  // byte mode
    pc.out(vga::kMiscOutputWrite, 0xE3);
    writeIndexed(pc, kCrtcIndex, 0x11, 0x2C);  // unlock registers 0-7
    for (const CrtcValue& r : kTweakedCrtc)
        writeIndexed(pc, kCrtcIndex, r.index, r.value);
}

void setSplitScreen(Machine& pc) {
    // Bits 8 and 9 of the line compare live in the overflow and maximum scan line registers.
    writeIndexed(pc, kCrtcIndex, 0x07, uint8_t(readIndexed(pc, kCrtcIndex, 0x07) & ~0x10));
    writeIndexed(pc, kCrtcIndex, 0x09, uint8_t(readIndexed(pc, kCrtcIndex, 0x09) & ~0x40));
    writeIndexed(pc, kCrtcIndex, 0x18, kLineCompare);
    pc.in(vga::kInputStatus1);
    pc.out(vga::kAttributeIndexData, 0x30);
    const uint8_t modeControl = pc.in(vga::kAttributeDataRead);
    pc.out(vga::kAttributeIndexData, uint8_t(modeControl | 0x20));  // no panning below the split
    writeIndexed(pc, kCrtcIndex, 0x0C, 0x57);
    writeIndexed(pc, kCrtcIndex, 0x0D, 0x80);
}

void setPalette(Machine& pc, const Palette& palette) {
    pc.out(kDacWriteIndex, 0);
    for (uint8_t component : palette)
        pc.out(kDacData, component);
}

}  // namespace vx::intro
