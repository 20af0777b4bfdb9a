#pragma once
// The intro reaches the VGA through the PC's one register map
// (platform/vga_registers.h) and its indexed access (platform/vga_access.h);
// here only what the intro adds: the attribute writes with the screen kept on.
#include <cstdint>

#include "platform/machine.h"
#include "platform/vga_access.h"

namespace vx::intro {

using vga::inRetrace;
using vga::kCrtcIndex, vga::kDacData, vga::kDacWriteIndex, vga::kGraphicsIndex, vga::kSequencerIndex;
using vga::readIndexed;
using vga::writeIndexed;

inline void setMapMask(Machine& pc, uint8_t planes) {
    writeIndexed(pc, kSequencerIndex, vga::kSeqMapMask, planes);
}

// Attribute registers are written with the palette address source bit (20h)
// in the index, so the screen stays on.
inline void writeAttribute(Machine& pc, uint8_t indexWithSource, uint8_t value) {
    pc.in(vga::kInputStatus1);  // flip-flop to index
    pc.out(vga::kAttributeIndexData, indexWithSource);
    pc.out(vga::kAttributeIndexData, value);
}

}  // namespace vx::intro
