#pragma once
// Register access of the intro's VGA set-up and effects, the way a DOS
// program does it: index and data in one word where the register file allows.
#include <cstdint>

#include "platform/machine.h"

namespace vx::intro {

constexpr uint16_t kSequencerIndex = 0x3C4, kGraphicsIndex = 0x3CE, kCrtcIndex = 0x3D4;
constexpr uint16_t kAttributePort = 0x3C0, kAttributeRead = 0x3C1, kMiscOutput = 0x3C2, kInputStatus = 0x3DA;
constexpr uint16_t kDacWriteIndex = 0x3C8, kDacData = 0x3C9;
constexpr uint8_t kVerticalRetrace = 0x08;
constexpr uint8_t kMapMask = 0x02;

inline void writeIndexed(Machine& pc, uint16_t indexPort, uint8_t index, uint8_t value) {
    pc.outw(indexPort, uint16_t(index | value << 8));
}
inline uint8_t readIndexed(Machine& pc, uint16_t indexPort, uint8_t index) {
    pc.out(indexPort, index);
    return pc.in(uint16_t(indexPort + 1));
}
inline void setMapMask(Machine& pc, uint8_t planes) {
    writeIndexed(pc, kSequencerIndex, kMapMask, planes);
}

// Attribute registers are written with the palette address source bit (20h)
// in the index, so the screen stays on.
inline void writeAttribute(Machine& pc, uint8_t indexWithSource, uint8_t value) {
    pc.in(kInputStatus);  // flip-flop to index
    pc.out(kAttributePort, indexWithSource);
    pc.out(kAttributePort, value);
}

inline bool inRetrace(Machine& pc) {
    return (pc.in(kInputStatus)&kVerticalRetrace) != 0;
}

}  // namespace vx::intro
