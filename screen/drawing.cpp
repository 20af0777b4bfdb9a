/*
 * Draws rectangles, lines, boxes, buttons and pictures into planar VGA memory by programming the
 * sequencer and graphics controller and then writing video memory. Fills and lines use set/reset,
 * where the colour comes from a register and the CPU byte is ignored. Pictures and textures use
 * direct writes, one plane at a time, with each CPU byte landing in the planes enabled in the map
 * mask. The routines that set up writes finish with endWrites.
 */
#include "screen/drawing.h"

#include <cstring>

#include "platform/vga_access.h"
#include "screen/buttons.h"
#include "screen/pictures.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace vx {

namespace {

void sequencer(Machine& pc, uint8_t index, uint8_t value) {
    vga::writeIndexed(pc, vga::kSequencerIndex, index, value);
}
void graphics(Machine& pc, uint8_t index, uint8_t value) {
    vga::writeIndexed(pc, vga::kGraphicsIndex, index, value);
}

constexpr uint8_t kMapMask = vga::kSeqMapMask;
constexpr uint8_t kSetReset = vga::kGcSetReset;
constexpr uint8_t kEnableSetReset = vga::kGcEnableSetReset;
constexpr uint8_t kDataRotate = vga::kGcDataRotate;
constexpr uint8_t kReadMap = vga::kGcReadMapSelect;
constexpr uint8_t kMode = vga::kGcMode;
constexpr uint8_t kBitMask = vga::kGcBitMask;

// Set/reset fills: every selected plane takes the colour's bit; the bit mask
// picks the pixels. Each write is preceded by a read that loads the latches,
// so the pixels outside the mask keep their value.
void beginColourWrites(Machine& pc, uint8_t colour, uint8_t planes) {
    sequencer(pc, kMapMask, planes);
    graphics(pc, kSetReset, colour);
    // With set/reset on for all four planes the CPU's byte is ignored, so the 0 written later only
    // triggers the write.
    graphics(pc, kEnableSetReset, 0x0F);
    graphics(pc, kDataRotate, 0x00);
    graphics(pc, kMode, 0x00);
}

void maskedWrite(Machine& pc, uint32_t at, uint8_t mask) {
    // A full mask takes nothing from the latches, so the read is skipped. With a partial mask, the
    // read at the same address is what keeps the unmasked pixels.
    if (mask != 0xFF)
        (void)pc.vga.readMemory(at);
    pc.vga.writeMemory(at, 0);
}

// The pixels x0..x1 of one byte column as a bit mask.
uint8_t pixelMask(int firstBit, int lastBit) {
    // Bit 7 is the leftmost pixel. For bits 3 to 5: 0xFF >> 3 = 1Fh, 0xFF << 2 cut to a byte =
    // FCh, and together they give 1Ch, which is pixels 3, 4 and 5.
    const uint8_t fromFirst = static_cast<uint8_t>(0xFF >> firstBit);
    const uint8_t toLast = static_cast<uint8_t>(0xFF << (7 - lastBit));
    return fromFirst & toLast;
}

void maskedColumn(Machine& pc, int byteColumn, int y, int height, uint8_t mask) {
    graphics(pc, kBitMask, mask);
    for (int line = 0; line < height; ++line)
        maskedWrite(pc, planar::address(byteColumn * 8, y + line), mask);
}

}  // namespace

namespace planar {

void beginDirectWrites(Machine& pc, uint8_t mask) {
    sequencer(pc, kMapMask, mask);
    graphics(pc, kEnableSetReset, 0x00);
    graphics(pc, kDataRotate, 0x00);
    graphics(pc, kMode, 0x00);
    graphics(pc, kBitMask, 0xFF);
}

void selectReadPlane(Machine& pc, int plane) {
    graphics(pc, kReadMap, static_cast<uint8_t>(plane));
}

void blitPicture(Machine& pc, int byteColumn, int y, int widthBytes, int height, const uint8_t* const planes[3]) {
    // Each plane's data is read row after row through one advancing pointer, widthBytes per row.
    // Only the first three planes are written, so plane 3 keeps what it held.
    for (int p = 0; p < 3; ++p) {
        beginDirectWrites(pc, static_cast<uint8_t>(1 << p));
        const uint8_t* source = planes[p];
        for (int line = 0; line < height; ++line) {
            const uint32_t at = address(byteColumn * 8, y + line);
            for (int b = 0; b < widthBytes; ++b)
                pc.vga.writeMemory(at + static_cast<uint32_t>(b), *source++);
        }
    }
    endWrites(pc);
}

void endWrites(Machine& pc) {
    // Leaves all four planes enabled, set/reset off and the full bit mask; rotate and write mode
    // were already left at 0 by the begin functions.
    sequencer(pc, kMapMask, 0x0F);
    graphics(pc, kEnableSetReset, 0x00);
    graphics(pc, kBitMask, 0xFF);
}

}  // namespace planar

void fillRect(Screen& s, int x, int y, int width, int height, uint8_t colour, uint8_t planes) {
    if (width <= 0 || height <= 0)
        return;
    Machine& pc = s.pc;
    beginColourWrites(pc, colour, planes & kPicturePlanes);
    // For x = 5 and width 20: bytes 0 to 3, first bit 5, last bit 0. The left column gets 07h,
    // bytes 1 and 2 are written whole, and the right column gets 80h, which covers pixels 5 to 24.
    const int firstByte = x / 8;
    const int lastByte = (x + width - 1) / 8;
    const int firstBit = x % 8;
    const int lastBit = (x + width - 1) % 8;
    if (firstByte == lastByte) {
        maskedColumn(pc, firstByte, y, height, pixelMask(firstBit, lastBit));
    } else {
        maskedColumn(pc, firstByte, y, height, pixelMask(firstBit, 7));
        graphics(pc, kBitMask, 0xFF);
        for (int line = 0; line < height; ++line) {
            const uint32_t row = planar::address(0, y + line);
            for (int b = firstByte + 1; b < lastByte; ++b)
                pc.vga.writeMemory(row + static_cast<uint32_t>(b), 0);
        }
        maskedColumn(pc, lastByte, y, height, pixelMask(0, lastBit));
    }
    planar::endWrites(pc);
}

void drawVLine(Screen& s, int x, int y, int length, uint8_t colour) {
    if (length <= 0)
        return;
    Machine& pc = s.pc;
    beginColourWrites(pc, colour, kPicturePlanes);
    // One pixel per line: x = 10 is byte 1 with mask 0x80 >> 2 = 20h.
    maskedColumn(pc, x / 8, y, length, static_cast<uint8_t>(0x80 >> (x % 8)));
    planar::endWrites(pc);
}

void drawBox(Screen& s, const Box& box) {
    const uint8_t fill = box.style & kBoxFillMask;
    if (fill != kBoxNoFill)
        fillRect(s, box.x, box.y, box.width, box.height, fill);
    // The bottom line is drawn after the left edge, so the bottom-left corner ends in the dark
    // colour.
    drawVLine(s, box.x, box.y, box.height, box.light);
    drawVLine(s, box.x + box.width - 1, box.y + 1, box.height - 1, box.dark);
    fillRect(s, box.x, box.y, box.width - 1, 1, box.light);
    fillRect(s, box.x, box.y + box.height - 1, box.width - 1, 1, box.dark);
}

void fillButtonTexture(Screen& s, int x, int y, int width, int height) {
    Machine& pc = s.pc;
    const PlanarPicture& texture = buttonTexture();
    // Only whole bytes are written, so a width that is not a multiple of 8 leaves its last pixels
    // as they were.
    const int bytes = width / 8;
    for (int p = 0; p < 3; ++p) {
        planar::beginDirectWrites(pc, static_cast<uint8_t>(1 << p));
        const uint8_t* source = texture.plane(p);
        for (int line = 0; line < height; ++line) {
            const uint32_t at = planar::address(x, y + line);
            for (int k = 0; k < bytes; ++k)
                pc.vga.writeMemory(at + static_cast<uint32_t>(k), source[kTextureRowBytes * line + k]);
        }
    }
    planar::endWrites(pc);
}

void drawButton(Screen& s, const Button& button) {
    const Box& box = button.box;
    const int x = box.x, y = box.y, width = box.width, height = box.height;
    fillButtonTexture(s, x, y, width, height);

    // A one-pixel frame in colour 0 just outside the box, from x - 1 to x + width and from y - 1
    // to y + height.
    drawVLine(s, x - 1, y - 1, height + 2, 0);
    drawVLine(s, x + width, y - 1, height + 2, 0);
    fillRect(s, x - 1, y - 1, width + 2, 1, 0);
    fillRect(s, x - 1, y + height, width + 2, 1, 0);

    drawBox(s, box);

    const int length = static_cast<int>(std::strlen(button.label));
    // Centred on 8 pixels per character and 10 lines: "Stop" on an 88 × 20 button starts at x +
    // 28, y + 5.
    drawOutlinedText(s, x + (width - 8 * length) / 2, y + (height - 10) / 2, button.label, 7);

    if (!button.disabled())
        return;
    // A black checkerboard over the face, the caption and the edges in the
    // face's whole bytes: pixels whose x plus line is odd.
    Machine& pc = s.pc;
    beginColourWrites(pc, 0, kPicturePlanes);
    const int firstByte = x / 8;
    // For x = 9 and width 88 this covers bytes 1 to 11, pixels 8 to 95.
    const int bytes = width / 8;
    for (int line = 0; line < height; ++line) {
        // Byte columns start at even x, so odd x are the odd bits from the left.
        const uint8_t mask = line % 2 == 0 ? 0x55 : 0xAA;
        graphics(pc, kBitMask, mask);
        for (int k = 0; k < bytes; ++k)
            maskedWrite(pc, planar::address((firstByte + k) * 8, y + line), mask);
    }
    planar::endWrites(pc);
}

void drawButtonLook(Screen& s, const Button& button, ButtonLook look) {
    // The same edges as the first drawing, so a raised button looks as drawn.
    constexpr uint8_t kLight = 7, kDark = 0;
    Box edges = button.box;
    edges.style = kBoxNoFill;
    // Any look other than Raised swaps the two colours. With no fill, the face and caption stay as
    // they are.
    edges.light = look == ButtonLook::Raised ? kLight : kDark;
    edges.dark = look == ButtonLook::Raised ? kDark : kLight;
    drawBox(s, edges);
}

void fillBackground(Screen& s) {
    // 15 copies across and down: 720 x 720, the last lines below the layout.
    constexpr int kCopies = 15;
    Machine& pc = s.pc;
    const PlanarPicture& texture = backgroundTexture();
    for (int p = 0; p < 3; ++p) {
        planar::beginDirectWrites(pc, static_cast<uint8_t>(1 << p));
        const uint8_t* source = texture.plane(p);
        // The texture's rows repeat down the screen, with each line taking its source row as line
        // modulo kTextureSize.
        for (int line = 0; line < kCopies * kTextureSize; ++line) {
            const uint8_t* row = source + (line % kTextureSize) * kTextureRowBytes;
            uint32_t at = planar::address(0, line);
            for (int copy = 0; copy < kCopies; ++copy)
                for (int k = 0; k < kTextureRowBytes; ++k)
                    pc.vga.writeMemory(at++, row[k]);
        }
    }
    planar::endWrites(pc);
}

void drawLogo(Screen& s) {
    constexpr int kLogoX = 168;
    constexpr int kLogoY = 9;
    const PlanarPicture& logo = logoPicture();
    const uint8_t* const planes[3] = {logo.plane(0), logo.plane(1), logo.plane(2)};
    // blitPicture places by byte column, so the logo's x must be a multiple of 8: 168 is column
    // 21.
    planar::blitPicture(s.pc, kLogoX / 8, kLogoY, logo.widthBytes, logo.height, planes);
}

}  // namespace vx
