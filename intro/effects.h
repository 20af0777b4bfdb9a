#pragma once
#include <array>
#include <cstdint>

#include "platform/machine.h"

namespace vx::intro {

constexpr int kBytesPerLine = 160;
constexpr int kLowerWindowBytes = 80;  // what the lower window shows of a line

// Memory lines of the lower window.
constexpr int kLowerBarLine = 135, kUpperBarLine = 154;
constexpr int kStampTopLine = 114, kStampLeftPixel = 288;
constexpr int kLogoTopLine = 160, kLogoFirstByte = 55;
constexpr int kPlasmaRows = 66;

constexpr uint8_t kBarDarkest = 0xE0, kBarBrightest = 0xEF;

struct EffectState {
    uint8_t p1 = 110, p2 = 187, p3 = 153, p4 = 210;  // plasma phases
    uint8_t swayIndex = 0;
    uint8_t barColour = 0xEF;
    int8_t barStep = -2;
    uint16_t planePair = 0x0A02;  // map mask write: index 02h, planes 1 and 3
    uint8_t stampFrames = 0;
};

void drawIntroLogo(Machine& pc);
// Waits for the end and then the start of the vertical retrace, so it paces
// the frame, and moves the upper window to the next sway offset.
void swayLogo(Machine& pc, EffectState& fx);
// Selects this frame's plane pair and swaps to the other pair for the next.
void selectPlanePair(Machine& pc, EffectState& fx);
// Into the planes the map mask selects; advances the phases.
void drawPlasma(Machine& pc, EffectState& fx);
void drawBar(Machine& pc, int line, uint8_t startColour, int8_t step);
// Both bars, mirrored, then the colour bounce.
void drawBars(Machine& pc, EffectState& fx);
void drawCreditStamp(Machine& pc, const std::array<uint32_t, 17>& stamp);
void drawCreditStamp(Machine& pc);

}  // namespace vx::intro
