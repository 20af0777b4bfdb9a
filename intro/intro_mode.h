#pragma once
#include <array>
#include <cstdint>

#include "platform/machine.h"

namespace vx::intro {

// 256 DAC entries of red, green, blue, each 0-63.
using Palette = std::array<uint8_t, 768>;

// Mode 13h unchained into 320 x 480 scan lines of 160-byte (640-pixel) lines,
// with all four planes cleared.
void setIntroMode(Machine& pc);
// Upper window (logo) above scan line 160, lower window from address 0 below
// it without pixel panning.
void setSplitScreen(Machine& pc);
void setPalette(Machine& pc, const Palette& palette);

}  // namespace vx::intro
