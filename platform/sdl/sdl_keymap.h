#pragma once
#include <SDL.h>

#include <cstdint>

namespace vx {

// What the PC's keyboard and BIOS make of one physical key.
struct PcKey {
    uint8_t make = 0;       // scan code set 1 make code (break = make | 80h)
    bool extended = false;  // sent with an E0h prefix (grey keys, right Ctrl/Alt)
    uint16_t normal = 0;    // BIOS words (scan << 8 | character); 0 = no key
    uint16_t shifted = 0;
    uint16_t ctrl = 0;
    uint16_t alt = 0;
    bool typesText = false;  // the character comes from the user's layout
};

// The PC key at a physical position, or nullptr for keys the PC lacks.
const PcKey* pcKeyFor(SDL_Scancode scancode);

}  // namespace vx
