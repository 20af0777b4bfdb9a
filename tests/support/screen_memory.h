#pragma once
#include <cstdint>

#include "platform/machine.h"
#include "screen/drawing.h"

namespace vx::test {

// The tracker's mode with every byte of all four planes set to a pattern that
// differs from byte to byte and plane to plane, so drawing that lands in the
// wrong place, or touches a plane it should not, shows.
inline void fillPlanesWithPattern(Machine& pc) {
    pc.vga.setMode(0x12);
    for (int p = 0; p < 4; ++p) {
        planar::beginDirectWrites(pc, uint8_t(1 << p));
        for (uint32_t a = 0; a < Vga::kPlaneSize; ++a)
            pc.vga.writeMemory(a, uint8_t(a * 37 + p * 91 + (a >> 7)));
    }
    planar::endWrites(pc);
}

}  // namespace vx::test
