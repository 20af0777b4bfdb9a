// Host access to video memory through the sequencer and the graphics controller.
#include "platform/vga.h"

namespace vx {

using namespace vga;

namespace {

// Bits of the sequencer's memory mode and the graphics controller's mode
// register (the registers themselves: platform/vga_registers.h).
constexpr uint8_t kMemoryModeOddEvenOff = 0x04;
constexpr uint8_t kMemoryModeChain4 = 0x08;
constexpr uint8_t kModeReadCompare = 0x08;

uint8_t rotateRight(uint8_t value, int count) {
    count &= 7;
    return uint8_t((value >> count) | (value << ((8 - count) & 7)));
}

// Bit p of `bits` spread over a whole byte.
uint8_t spreadBit(uint8_t bits, int p) {
    return ((bits >> p) & 1) ? 0xFF : 0x00;
}

// The ALU between the incoming data and the latch, chosen by bits 3-4 of 03h.
uint8_t combine(uint8_t data, uint8_t latch, int function) {
    switch (function) {
        case 1:
            return data & latch;
        case 2:
            return data | latch;
        case 3:
            return data ^ latch;
        default:
            return data;
    }
}

}  // namespace

// Chain-4 turns the two low address bits into the plane select and clears
// them in the address, so bytes 4k..4k+3 sit side by side at address 4k of
// planes 0-3, where the CRTC's doubleword fetch finds them (each plane uses
// every fourth byte). Odd/even does the same with bit 0 and planes 0/2, 1/3.
Vga::HostAccess Vga::hostAccess(uint32_t offset) const {
    const uint32_t address = offset & 0xFFFF;
    const uint8_t memoryMode = seq_[kSeqMemoryMode];
    if (memoryMode & kMemoryModeChain4)
        return {address & ~3u, uint8_t(1u << (address & 3))};
    if (!(memoryMode & kMemoryModeOddEvenOff))
        return {address & ~1u, uint8_t((address & 1) ? 0x0A : 0x05)};
    return {address, 0x0F};
}

uint8_t Vga::readMemory(uint32_t offset) {
    const HostAccess access = hostAccess(offset);
    for (int p = 0; p < kPlanes; ++p)
        latches_[p] = plane(p)[access.address];

    if (gc_[kGcMode] & kModeReadCompare) {
        // Read mode 1: a 1 for every pixel whose cared-for planes match the colour.
        uint8_t mismatch = 0;
        for (int p = 0; p < kPlanes; ++p) {
            if (!((gc_[kGcColourDontCare] >> p) & 1))
                continue;
            mismatch |= uint8_t(latches_[p] ^ spreadBit(gc_[kGcColourCompare], p));
        }
        return uint8_t(~mismatch);
    }
    // Read mode 0: one plane. Chain-4 and odd/even pick it from the address.
    int selected = gc_[kGcReadMapSelect] & 3;
    if (seq_[kSeqMemoryMode] & kMemoryModeChain4)
        selected = int(offset & 3);
    else if (!(seq_[kSeqMemoryMode] & kMemoryModeOddEvenOff))
        selected = (selected & 2) | int(offset & 1);
    return latches_[selected];
}

void Vga::writeMemory(uint32_t offset, uint8_t value) {
    const HostAccess access = hostAccess(offset);
    const uint8_t enabled = access.planes & seq_[kSeqMapMask];
    if (!enabled)
        return;

    const int writeMode = gc_[kGcMode] & 3;
    const int function = (gc_[kGcDataRotate] >> 3) & 3;
    const uint8_t rotated = rotateRight(value, gc_[kGcDataRotate] & 7);
    const uint8_t setReset = gc_[kGcSetReset];
    const uint8_t enableSetReset = gc_[kGcEnableSetReset];
    // Write mode 3 uses the rotated byte as an extra bit mask.
    const uint8_t bitMask = writeMode == 3 ? uint8_t(gc_[kGcBitMask] & rotated) : gc_[kGcBitMask];

    bool changed = false;
    for (int p = 0; p < kPlanes; ++p) {
        if (!((enabled >> p) & 1))
            continue;
        const uint8_t latch = latches_[p];
        uint8_t result;
        if (writeMode == 1) {
            result = latch;  // the latches straight back: a four-plane copy
        } else {
            uint8_t data;
            switch (writeMode) {
                case 0:
                    data = ((enableSetReset >> p) & 1) ? spreadBit(setReset, p) : rotated;
                    break;
                case 2:
                    data = spreadBit(value, p);
                    break;
                default:
                    data = spreadBit(setReset, p);
                    break;
            }
            data = combine(data, latch, function);
            result = uint8_t((data & bitMask) | (latch & ~bitMask));
        }
        uint8_t& cell = planeData(p)[access.address];
        changed |= cell != result;
        cell = result;
    }
    if (changed)
        pictureChanged();
}

}  // namespace vx
