#pragma once
#include <cstdint>

namespace vx {

struct Screen;

constexpr int kScreenWidth = 720;
constexpr int kBytesPerLine = 90;
constexpr int kVisibleLines = 480;
constexpr int kVirtualLines = 698;
constexpr uint16_t kMaxScrollTop = kVirtualLines - kVisibleLines;  // 218
constexpr int kPointerMaxX = 708;
constexpr int kPointerMaxY = 697;

// Sets up the 720-pixel mode with the display blanked (initScreen, in
// shell/main_screen.h, then draws the screen).
void setScreenMode(Screen& s);
// Waits for the start of the next vertical retrace.
void waitRetrace(Screen& s);
// Scrolls the window so the pointer stays inside it, and redraws the pointer.
void followPointer(Screen& s, uint16_t x, uint16_t y);
// Shows the window from a line without changing the scroll top.
void setScrollTop(Screen& s, uint16_t line);
// Sequencer clocking mode bit 5: the display shows nothing while it is set.
void setDisplayEnabled(Screen& s, bool on);
// Sends working palette entries 0..count-1 to the DAC, from index 0.
void writeWorkingPalette(Screen& s, int count);

}  // namespace vx
