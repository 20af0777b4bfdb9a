#pragma once
#include <cstdint>

#include "platform/machine.h"

namespace vx::intro {

constexpr int kTextTopLine = 137;
constexpr int kTextBottomLine = 153;
constexpr uint8_t kLinePause = 100;    // frames from a finished line to the next
constexpr uint8_t kScrollFrames = 17;  // the last frames of the pause move the text up

struct ScrollerState {
    uint8_t typedColumns = 1;
    uint8_t characterIndex = 1;
    uint8_t lineIndex = 0;
    uint8_t pause = 0;
    uint16_t textX = 0;
};

// The first `columns` columns of the character's glyph, top-left at pixel x
// of memory line y; the glyph's colour 0 leaves the screen as it is.
void drawGlyph(Machine& pc, uint8_t character, int x, int y, int columns);
// One frame of the typewriter: part of a character, then on to the next
// character, line and, after the last line, the first line again.
void typeStep(Machine& pc, ScrollerState& text);
// The text area one line up, copied through the latches.
void scrollTextUp(Machine& pc);
// The text's work for one frame: type, or stand still, or rise.
void textFrame(Machine& pc, ScrollerState& text);

}  // namespace vx::intro
