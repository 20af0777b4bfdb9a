#pragma once
#include <array>
#include <cstdint>

namespace vx {

constexpr int kFadedColours = 9;  // colours 0..8 take part in the fades

using PaletteEntry = std::array<uint8_t, 3>;  // red, green, blue, 0..63

// The colours the fades lead to: a blue-grey ramp from black to near white,
// and colour 8 for everything in plane 3 (the pointer).
constexpr std::array<PaletteEntry, kFadedColours> kTargetPalette = {{
    {0, 0, 0},
    {12, 14, 20},
    {17, 19, 27},
    {23, 25, 34},
    {30, 31, 41},
    {37, 38, 48},
    {45, 46, 55},
    {57, 57, 63},
    {63, 63, 63},
}};

constexpr PaletteEntry kPointerWhite = {63, 63, 63};
constexpr PaletteEntry kPointerRed = {63, 0, 0};

// The attribute controller maps colours 8..15 all to entry 8.
constexpr std::array<uint8_t, 17> kAttributePalette = {0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 0};

struct ScreenState {
    uint16_t scrollTop = 0;  // virtual-screen line at the top of the window
    uint16_t pointerX = 0;   // where the pointer was last drawn
    uint16_t pointerY = 0;
    std::array<PaletteEntry, kFadedColours> targetPalette = kTargetPalette;
    std::array<PaletteEntry, 16> workingPalette{};  // what the DAC was last sent
};

}  // namespace vx
