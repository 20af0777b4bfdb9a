#pragma once
#include <cstdint>

namespace vx {

struct Screen;
struct Button;
class Machine;

// A framed box: the first 11 bytes of a button record too.
struct Box {
    uint8_t style;  // low four bits: fill colour, 2 = no fill; bit 7: a disabled button
    uint16_t x, y;
    uint16_t width, height;  // edges included
    uint8_t light;           // left and top edges
    uint8_t dark;            // right and bottom edges
};

constexpr uint8_t kBoxNoFill = 2;
constexpr uint8_t kBoxDisabled = 0x80;
constexpr uint8_t kBoxFillMask = 0x0F;

// Planes 0..2 carry the picture; cell text lives in 1 and 2; plane 0 is the
// cursor highlight; plane 3 is the pointer's alone.
constexpr uint8_t kPicturePlanes = 0x07;
constexpr uint8_t kTextPlanes = 0x06;

// Every pixel of the rectangle takes `colour` in the planes of `planes`; the
// other planes keep their bits.
void fillRect(Screen& s, int x, int y, int width, int height, uint8_t colour, uint8_t planes = kPicturePlanes);
void drawVLine(Screen& s, int x, int y, int length, uint8_t colour);
// Fill (unless style 2), then left, right, top and bottom edges. The top-right
// corner pixel is left as it was.
void drawBox(Screen& s, const Box& box);

// The button texture, byte-aligned, rows of 6 bytes read on past the texture's
// width and height.
void fillButtonTexture(Screen& s, int x, int y, int width, int height);
// Texture, black outer frame, raised edges, caption, and the dimming of a
// disabled button.
void drawButton(Screen& s, const Button& button);

enum class ButtonLook { Raised, Pressed };
// Redraws only the four edges: light top-left when raised, dark when pressed.
void drawButtonLook(Screen& s, const Button& button, ButtonLook look);

// The background texture over the whole virtual screen, anchored at (0, 0).
void fillBackground(Screen& s);
void drawLogo(Screen& s);

// Low-level access shared by the screen's drawing code.
namespace planar {
constexpr int kBytesPerLine = 90;
// Floor division, so text outlines a little left of x = 0 stay in place.
inline uint32_t address(int x, int y) {
    return static_cast<uint32_t>(y * kBytesPerLine + (x >> 3));
}
// Plain writes into the planes of `mask`: no set/reset, all bits, replace.
void beginDirectWrites(Machine& pc, uint8_t mask);
// Reads from one plane.
void selectReadPlane(Machine& pc, int plane);
// A byte-aligned planar picture (planes 0..2), replacing what was there.
void blitPicture(Machine& pc, int byteColumn, int y, int widthBytes, int height, const uint8_t* const planes[3]);
// Puts the registers back the way the rest of the program expects them.
void endWrites(Machine& pc);
}  // namespace planar

}  // namespace vx
