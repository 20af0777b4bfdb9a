// Scan-out: what the CRTC, the attribute controller and the DAC make of video
// memory, one scan line at a time.
#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "platform/vga.h"

namespace vx {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the plane decoder stores eight pixels as one little-endian word");

// kSpread[b]: the eight pixels of a plane byte, one per output byte, the
// leftmost pixel (bit 7) in the lowest byte. Four of these ORed with shifts
// give eight 4-bit colour numbers at once.
constexpr std::array<uint64_t, 256> kSpread = [] {
    std::array<uint64_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i)
            if ((b >> (7 - i)) & 1)
                table[b] |= uint64_t(1) << (8 * i);
    return table;
}();

constexpr uint32_t kOpaqueBlack = 0xFF000000;

// 6-bit DAC component to 8 bits, rounded: 63 is full white.
uint32_t scale6(uint8_t v) {
    return (uint32_t(v & 0x3F) * 255 + 31) / 63;
}
uint32_t rgbOf(DacColour c) {
    return kOpaqueBlack | scale6(c.red) << 16 | scale6(c.green) << 8 | scale6(c.blue);
}

enum class Addressing { Byte, Word, Doubleword };

// Everything the scan-out loop needs, decoded from the registers once per frame.
struct Layout {
    bool showsPixels = false;  // graphics mode, screen on, palette owned by the display
    bool eightBit = false;     // 256 colours: each character clock gives 4 pixels of 8 bits
    int characters = 0;        // character clocks shown per line
    int width = 0;
    int height = 0;
    uint16_t startAddress = 0;
    uint16_t rowAdvance = 0;  // in address counter units
    Addressing addressing = Addressing::Byte;
    bool wordWrapFromBit15 = false;
    int scansPerRow = 1;
    int firstRowScan = 0;
    int lineCompare = INT_MAX;  // last scan line of the upper window
    int pan = 0;                // pixels dropped at the left of each line
    bool panResetBelowSplit = false;
};

// Attribute mode control (10h) bits.
constexpr uint8_t kAttrGraphics = 0x01;
constexpr uint8_t kAttrPanResetBelowSplit = 0x20;
constexpr uint8_t kAttrEightBit = 0x40;
constexpr uint8_t kAttrColourSelect54 = 0x80;

constexpr uint8_t kSeqScreenOff = 0x20;
constexpr uint8_t kSeqEightDots = 0x01;
constexpr uint8_t kAttrPaletteAddressSource = 0x20;

// CRTC bits.
constexpr uint8_t kMaxScanDoubleScan = 0x80;
constexpr uint8_t kUnderlineDoubleword = 0x40;
constexpr uint8_t kModeByte = 0x40;
constexpr uint8_t kModeAddressWrap = 0x20;

Layout layoutOf(const Vga& vga) {
    const CrtTiming timing = vga.timing();
    const uint8_t modeControl = vga.attr(0x10);
    Layout l;
    l.eightBit = (modeControl & kAttrEightBit) != 0;
    l.characters = timing.displayCharacters;
    const bool graphics = (modeControl & kAttrGraphics) != 0;
    const int pixelsPerCharacter = !graphics ? ((vga.seq(0x01) & kSeqEightDots) ? 8 : 9) : l.eightBit ? 4 : 8;
    l.width = l.characters * pixelsPerCharacter;
    l.height = timing.displayLines;
    l.showsPixels = graphics && !(vga.seq(0x01) & kSeqScreenOff);

    l.startAddress = uint16_t(vga.crtc(0x0C) << 8 | vga.crtc(0x0D));
    l.rowAdvance = uint16_t(vga.crtc(0x13) * 2);
    l.addressing = (vga.crtc(0x14) & kUnderlineDoubleword) ? Addressing::Doubleword
                   : (vga.crtc(0x17) & kModeByte)          ? Addressing::Byte
                                                           : Addressing::Word;
    l.wordWrapFromBit15 = (vga.crtc(0x17) & kModeAddressWrap) != 0;

    const uint8_t maxScan = vga.crtc(0x09);
    const int doubling = (maxScan & kMaxScanDoubleScan) ? 2 : 1;
    l.scansPerRow = ((maxScan & 0x1F) + 1) * doubling;
    l.firstRowScan = std::min((vga.crtc(0x08) & 0x1F) * doubling, l.scansPerRow - 1);
    l.lineCompare = vga.crtc(0x18) | ((vga.crtc(0x07) >> 4) & 1) << 8 | ((vga.crtc(0x09) >> 6) & 1) << 9;

    // Panning counts dots; in 256-colour mode a pixel is two dots wide.
    const int panning = vga.attr(0x13) & 7;
    l.pan = l.eightBit ? panning >> 1 : panning;
    l.panResetBelowSplit = (modeControl & kAttrPanResetBelowSplit) != 0;
    return l;
}

// The CRTC's address counter as it reaches the planes: word and doubleword
// mode shift it up and rotate the bits that fall off back into the bottom.
uint16_t memoryAddress(uint16_t counter, const Layout& l) {
    switch (l.addressing) {
        case Addressing::Word:
            return uint16_t(counter << 1 | ((counter >> (l.wordWrapFromBit15 ? 15 : 13)) & 1));
        case Addressing::Doubleword:
            return uint16_t(counter << 2 | counter >> 14);
        default:
            return counter;
    }
}

// One line of colour numbers: 8 per character clock from the four bit planes,
// or 4 bytes per character clock (planes 0-3 in turn) in 256-colour mode.
void fetchLine(const Vga& vga, const Layout& l, uint16_t counter, int characters, uint8_t* out) {
    const uint8_t* p0 = vga.plane(0);
    const uint8_t* p1 = vga.plane(1);
    const uint8_t* p2 = vga.plane(2);
    const uint8_t* p3 = vga.plane(3);
    for (int c = 0; c < characters; ++c) {
        const uint16_t a = memoryAddress(uint16_t(counter + c), l);
        if (l.eightBit) {
            const uint8_t four[4] = {p0[a], p1[a], p2[a], p3[a]};
            std::memcpy(out + 4 * c, four, 4);
        } else {
            const uint64_t eight = kSpread[p0[a]] | kSpread[p1[a]] << 1 | kSpread[p2[a]] << 2 | kSpread[p3[a]] << 3;
            std::memcpy(out + 8 * c, &eight, 8);
        }
    }
}

// Colour number to RGB: in 16-colour mode through colour plane enable, the
// attribute palette and colour select; in 256-colour mode straight to the DAC.
std::array<uint32_t, 256> colourTable(const Vga& vga, bool eightBit) {
    std::array<uint32_t, 256> table{};
    const uint8_t mask = vga.pelMask();
    if (eightBit) {
        for (int i = 0; i < 256; ++i)
            table[i] = rgbOf(vga.dac(i & mask));
        return table;
    }
    const uint8_t colourSelect = vga.attr(0x14);
    const bool select54 = (vga.attr(0x10) & kAttrColourSelect54) != 0;
    for (int i = 0; i < 16; ++i) {
        int index = vga.attr(i & vga.attr(0x12) & 0x0F);
        if (select54)
            index = (index & 0x0F) | (colourSelect & 0x03) << 4;
        index |= (colourSelect & 0x0C) << 4;
        table[i] = rgbOf(vga.dac(index & mask));
    }
    return table;
}

void render(const Vga& vga, const Layout& l, Frame& frame) {
    const std::array<uint32_t, 256> colours = colourTable(vga, l.eightBit);
    const int pixelsPerCharacter = l.eightBit ? 4 : 8;
    // One character more than shown so that panning can pull pixels in from the right.
    const int fetched = l.characters + 1;
    std::vector<uint8_t> line(size_t(fetched) * pixelsPerCharacter);

    uint16_t rowStart = l.startAddress;
    int rowScan = l.firstRowScan;
    int pan = l.pan;
    for (int y = 0; y < l.height; ++y) {
        fetchLine(vga, l, rowStart, fetched, line.data());
        uint32_t* out = frame.pixels.data() + size_t(y) * frame.width;
        const uint8_t* in = line.data() + pan;
        for (int x = 0; x < l.width; ++x)
            out[x] = colours[in[x]];

        if (y == l.lineCompare) {
            // The lower window starts at address 0 on the next line.
            rowStart = 0;
            rowScan = 0;
            if (l.panResetBelowSplit)
                pan = 0;
        } else if (++rowScan >= l.scansPerRow) {
            rowScan = 0;
            rowStart = uint16_t(rowStart + l.rowAdvance);
        }
    }
}

void fill(Frame& frame, uint32_t colour) {
    std::fill(frame.pixels.begin(), frame.pixels.end(), colour);
}

void resize(Frame& frame, int width, int height) {
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(size_t(width) * size_t(height));
}

}  // namespace

void Vga::scanOut(Frame& frame) const {
    scanOut(frame, startAddress());
}

void Vga::scanOut(Frame& frame, uint16_t startAddress) const {
    Layout l = layoutOf(*this);
    l.startAddress = startAddress;
    resize(frame, l.width, l.height);
    if (!l.showsPixels) {
        fill(frame, kOpaqueBlack);
    } else if (!(attrIndex_ & kAttrPaletteAddressSource)) {
        // While the CPU owns the palette the whole screen shows the border colour.
        fill(frame, rgbOf(dac_[attr_[0x11] & pelMask_]));
    } else {
        render(*this, l, frame);
    }
}

void Vga::renderPlanes(Frame& frame, int width, int height, uint32_t startAddress, int bytesPerLine) const {
    Layout l;
    l.characters = (width + 7) / 8;
    l.width = width;
    l.height = height;
    l.startAddress = uint16_t(startAddress);
    l.rowAdvance = uint16_t(bytesPerLine);
    resize(frame, width, height);
    render(*this, l, frame);
}

}  // namespace vx
