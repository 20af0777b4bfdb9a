#pragma once
// Register access as a DOS program does it, for every program on the PC: an
// index and its data in one word, reads through the index port.
#include <cstdint>

#include "platform/machine.h"
#include "platform/vga_registers.h"

namespace vx::vga {

// `out dx, ax` with the index in AL and the value in AH.
inline void writeIndexed(Machine& pc, uint16_t indexPort, uint8_t index, uint8_t value) {
    pc.outw(indexPort, static_cast<uint16_t>(index | value << 8));
}

inline uint8_t readIndexed(Machine& pc, uint16_t indexPort, uint8_t index) {
    pc.out(indexPort, index);
    return pc.in(static_cast<uint16_t>(indexPort + 1));
}

inline bool inRetrace(Machine& pc) {
    return (pc.in(kInputStatus1)&kStatusVerticalRetrace) != 0;
}

// Waits for the start of the next vertical retrace: the end of the one under
// way, if any, then the beginning of the next.
inline void waitRetrace(Machine& pc) {
    while (inRetrace(pc)) {
    }
    while (!inRetrace(pc)) {
    }
}

}  // namespace vx::vga
