// Scan-out: which memory each scan line and pixel shows, and in which colour.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/vga.h"
#include "vga/vga_fixtures.h"

namespace vx {
namespace {

using vgatest::attrOut;
using vgatest::crtcOut;
using vgatest::dacOut;
using vgatest::kTrackerBytesPerLine;
using vgatest::rgbOf;
using vgatest::seqOut;

// A scrambled colour for every pixel of planar memory, so that a wrong address
// or a pixel shifted by one shows up as a different colour.
uint8_t colourOfPixel(uint32_t pixel) {
    // Multiplies the pixel index by a fixed odd constant, and the 32-bit product wraps. The >> 28
    // then keeps its top four bits, so every result is a colour from 0 to 15.
    return uint8_t((pixel * 2654435761u) >> 28);
}

// DAC entries 0-15 all different; the palette maps colour c to entry c.
DacColour testDac(int i) {
    // Red rises by 4 and green falls by 4 per entry, so every channel stays inside the DAC's 0-63
    // range. For example, entry 15 is {60, 3, 41}, since 15 * 7 = 105 and 105 % 64 = 41. Red alone
    // already tells the sixteen entries apart.
    return {uint8_t(i * 4), uint8_t(63 - i * 4), uint8_t(i * 7 % 64)};
}

class TrackerScanOut : public ::testing::Test {
  protected:
    TrackerScanOut() : vga(clock) {
        vgatest::setTrackerMode(vga);
        // Seventeen bytes: the sixteen palette registers, each mapping colour i to DAC entry i,
        // then the overscan colour, which is 0 here (the overscan test below sets it to 9).
        uint8_t identity[17];
        for (int i = 0; i < 17; ++i)
            identity[i] = uint8_t(i < 16 ? i : 0);
        vga.setAllPaletteRegisters(identity);
        for (int i = 0; i < 16; ++i)
            dacOut(vga, uint8_t(i), testDac(i).red, testDac(i).green, testDac(i).blue);
        // Runs after the palette and the DAC are set, so every test starts on the scrambled
        // picture and can refill the planes with fillPlanes.
        fillPlanes([](uint32_t pixel) { return colourOfPixel(pixel); });
    }

    // Writes every byte of every plane so that memory pixel n (byte n / 8,
    // bit 7 - n % 8) has colour colour(n).
    void fillPlanes(const std::function<uint8_t(uint32_t)>& colour) {
        // Sequencer register 2 is the map mask, so one plane at a time takes the writes, and plane
        // p gets bit p of each pixel's colour. Pixel a * 8 is shifted left seven more times than
        // pixel a * 8 + 7, so it lands in bit 7.
        for (int p = 0; p < 4; ++p) {
            seqOut(vga, 0x02, uint8_t(1 << p));
            for (uint32_t a = 0; a < Vga::kPlaneSize; ++a) {
                uint8_t byte = 0;
                for (int k = 0; k < 8; ++k)
                    byte = uint8_t(byte << 1 | ((colour(a * 8 + k) >> p) & 1));
                vga.writeMemory(a, byte);
            }
        }
        // Opens writes to all four planes again, so later writeMemory calls in a test don't go to
        // plane 3 alone.
        seqOut(vga, 0x02, 0x0F);
    }

    // Expected colour under the fixture's identity palette, where a pixel's scrambled colour picks
    // its DAC entry directly.
    uint32_t rgbOfPixel(uint32_t pixel) const {
        const DacColour c = testDac(colourOfPixel(pixel));
        return rgbOf(c.red, c.green, c.blue);
    }

    // The clock is declared before vga, so it exists when vga is built from it in the initialiser
    // list.
    ManualClock clock;
    Vga vga;
    Frame frame;
};

// Scan line y, pixels x.. x+15 must show memory pixels pixel.. pixel+15.
struct Probe {
    int x, y;
    uint32_t pixel;
};

// Index of the first memory pixel of memory line `line`. The cases below pair lineStart(n) with a
// start address of n * 90 bytes.
constexpr uint32_t lineStart(uint32_t line) {
    return line * kTrackerBytesPerLine * 8;
}

struct WindowCase {
    const char* name;
    std::function<void(Vga&)> setUp;
    std::vector<Probe> probes;
};

// Line compare has ten bits spread over three CRTC registers: bits 0-7 go in 18h, bit 8 in bit 4
// of 07h, and bit 9 in bit 6 of 09h. Registers 07h and 09h are read back and masked so their other
// bits survive. For 300 (0x12C), 18h gets 0x2C, bit 4 of 07h is set and bit 6 of 09h is cleared.
void setLineCompare(Vga& v, int line) {
    crtcOut(v, 0x18, uint8_t(line));
    crtcOut(v, 0x07, uint8_t((v.crtc(0x07) & ~0x10) | ((line >> 8) & 1) << 4));
    crtcOut(v, 0x09, uint8_t((v.crtc(0x09) & ~0x40) | ((line >> 9) & 1) << 6));
}
// The high byte goes to 0Ch and the low byte to 0Dh. The tests treat the address as bytes in the
// tracker mode and as four-pixel steps in mode 13h.
void setStart(Vga& v, uint16_t address) {
    crtcOut(v, 0x0C, uint8_t(address >> 8));
    crtcOut(v, 0x0D, uint8_t(address));
}

const WindowCase kWindowCases[] = {
    {"start_address_scrolls_whole_lines",
     [](Vga& v) { setStart(v, 5 * 90); },
     {{0, 0, lineStart(5)}, {700, 479, lineStart(484) + 700}, {352, 200, lineStart(205) + 352}}},
    {"start_address_at_bottom_of_virtual_screen",
     [](Vga& v) { setStart(v, 218 * 90); },
     {{0, 0, lineStart(218)}, {704, 479, lineStart(697) + 704}}},
    {"start_address_moves_by_bytes", [](Vga& v) { setStart(v, 3); }, {{0, 0, 24}, {0, 1, lineStart(1) + 24}}},
    {"offset_sets_line_pitch_in_words",
     [](Vga& v) { crtcOut(v, 0x13, 0x50); },
     {{0, 1, 160 * 8},
      {100, 2, 320 * 8 + 100},
      {0, 400, 400 * 160 * 8},
      {0, 479, (479 * 160 - 0x10000) * 8}}},  // the address counter wraps at 64 KiB
    {"line_compare_restarts_at_address_0",
     [](Vga& v) {
         setStart(v, 50 * 90);
         setLineCompare(v, 100);
     },
     {{0, 100, lineStart(150)}, {0, 101, 0}, {600, 102, lineStart(1) + 600}, {5, 479, lineStart(378) + 5}}},
    {"line_compare_uses_overflow_bit_8",
     [](Vga& v) {
         setStart(v, 10 * 90);
         // 300 needs bit 8, which sits in the overflow register. With only the low byte, the
         // compare value would be 300 - 256 = 44.
         setLineCompare(v, 300);
     },
     {{0, 300, lineStart(310)}, {0, 301, 0}}},
    {"pel_panning_shifts_left_and_pulls_in_next_byte",
     [](Vga& v) { attrOut(v, 0x13, 3); },
     {{0, 0, 3}, {704, 0, 707}, {704, 10, lineStart(10) + 707}}},
    {"pel_panning_reset_below_split_when_asked",
     [](Vga& v) {
         attrOut(v, 0x10, 0x21);
         attrOut(v, 0x13, 5);
         setLineCompare(v, 100);
     },
     {{0, 100, lineStart(100) + 5}, {0, 101, 0}, {16, 300, lineStart(199) + 16}}},
    {"pel_panning_kept_below_split_otherwise",
     [](Vga& v) {
         // The same split with mode control left as the tracker mode set it, so the panning of
         // five carries on below the split.
         attrOut(v, 0x13, 5);
         setLineCompare(v, 100);
     },
     {{0, 101, 5}}},
    {"double_scan_shows_each_line_twice",
     [](Vga& v) { crtcOut(v, 0x09, 0xC0); },
     {{0, 0, 0}, {0, 1, 0}, {0, 2, lineStart(1)}, {8, 479, lineStart(239) + 8}}},
    {"max_scan_line_repeats_rows",
     [](Vga& v) { crtcOut(v, 0x09, 0x42); },
     {{0, 2, 0}, {0, 3, lineStart(1)}, {0, 479, lineStart(159)}}},
    {"double_scan_and_max_scan_line_multiply",
     [](Vga& v) { crtcOut(v, 0x09, 0xC1); },
     {{0, 3, 0}, {0, 4, lineStart(1)}}},
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class TrackerWindow : public TrackerScanOut, public ::testing::WithParamInterface<WindowCase> {};

// Each probe checks sixteen neighbouring pixels, so a wrong line start and a shift by a single
// pixel both show up as wrong scrambled colours.
TEST_P(TrackerWindow, ScanLinesShowTheExpectedMemory) {
    GetParam().setUp(vga);
    vga.scanOut(frame);
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 480);
    for (const Probe& p : GetParam().probes) {
        for (int i = 0; i < 16; ++i) {
            ASSERT_EQ(frame.at(p.x + i, p.y), rgbOfPixel(p.pixel + i))
                << "scan line " << p.y << " x " << p.x + i << " should show memory pixel " << p.pixel + i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TrackerWindow, ::testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole tracker picture against a bit-by-bit reading of the planes through
// the tracker's attribute palette (colours 8-15 all show entry 8) and DAC.
TEST_F(TrackerScanOut, FullFrameMatchesPlanesThroughTrackerPaletteAndDac) {
    // Under kTrackerPalette several colours share one DAC entry, so the expected picture is read
    // from the planes here instead of through rgbOfPixel.
    vga.setAllPaletteRegisters(vgatest::kTrackerPalette);
    const uint16_t start = 123 * 90;
    setStart(vga, start);
    vga.scanOut(frame);
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 480);
    // Mismatches are counted rather than asserted one by one, so a failure reports one number
    // instead of up to 720 * 480 = 345600 messages.
    int mismatches = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 720; ++x) {
            // The reference needs no 64 KiB wrap, because the last byte read is 123 * 90 + 479 *
            // 90 + 89 = 54269.
            const uint32_t address = start + uint32_t(y) * 90 + uint32_t(x) / 8;
            int colour = 0;
            for (int p = 0; p < 4; ++p)
                colour |= ((vga.plane(p)[address] >> (7 - x % 8)) & 1) << p;
            const DacColour c = testDac(vgatest::kTrackerPalette[colour]);
            mismatches += frame.at(x, y) != rgbOf(c.red, c.green, c.blue);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(TrackerScanOut, ScreenOffBitShowsBlackAndOnShowsPictureAgain) {
    // Bit 5 of sequencer register 1 turns the screen off. Every pixel must then be 0xFF000000,
    // black with the top byte set.
    seqOut(vga, 0x01, uint8_t(vga.seq(0x01) | 0x20));
    vga.scanOut(frame);
    ASSERT_EQ(frame.pixels.size(), 720u * 480u);
    for (uint32_t p : frame.pixels)
        ASSERT_EQ(p, 0xFF000000u);
    // Masking with 0x1F clears bit 5 again, along with bits 6-7, and the first pixel must come
    // back as memory pixel 0.
    seqOut(vga, 0x01, uint8_t(vga.seq(0x01) & 0x1F));
    vga.scanOut(frame);
    EXPECT_EQ(frame.at(0, 0), rgbOfPixel(0));
}

// While the palette address source bit is clear the CPU owns the palette and
// the whole screen shows the overscan colour.
TEST_F(TrackerScanOut, PaletteAddressSourceClearShowsOverscanColour) {
    uint8_t regs[17];
    for (int i = 0; i < 17; ++i)
        regs[i] = uint8_t(i < 16 ? i : 9);
    vga.setAllPaletteRegisters(regs);
    // Reading 3DAh puts port 3C0h in index state, so 0x02 is taken as an index. Its bit 5 is
    // clear, which hands the palette to the CPU.
    vga.in(0x3DA);
    vga.out(0x3C0, 0x02);
    vga.scanOut(frame);
    // The seventeenth palette byte is the overscan colour, 9 here, so both corners must show DAC
    // entry 9.
    const uint32_t overscan = rgbOf(testDac(9).red, testDac(9).green, testDac(9).blue);
    EXPECT_EQ(frame.at(0, 0), overscan);
    EXPECT_EQ(frame.at(719, 479), overscan);
    vga.out(0x3C0, 0x02);  // data: register 2 keeps its value
    // An index with bit 5 set gives the palette back to the display, and the picture returns.
    vga.out(0x3C0, 0x20);
    vga.scanOut(frame);
    EXPECT_EQ(frame.at(0, 0), rgbOfPixel(0));
}

struct ColourCase {
    const char* what;
    uint8_t paletteRegister;  // attribute register for colour 0
    uint8_t modeControl;      // attribute 10h
    uint8_t colourSelect;     // attribute 14h
    uint8_t pelMask;
    int expectedDacEntry;
};

// Colour 0 (all planes clear) through the attribute controller to the DAC.
TEST_F(TrackerScanOut, AttributePaletteColourSelectAndPelMaskPickTheDacEntry) {
    fillPlanes([](uint32_t) { return uint8_t(0); });
    // Entry i gets red i & 63 and green i >> 2. Entries with equal green differ in their two low
    // bits, so all 256 colours differ and the colour seen names the entry.
    for (int i = 0; i < 256; ++i)
        dacOut(vga, uint8_t(i), uint8_t(i & 63), uint8_t(i >> 2), 0);
    // Worked values: colour select 0x0C puts its bits 3-2 (binary 11) in bits 7-6, giving 0xC0 |
    // 0x25 = 0xE5. With mode control bit 7 set, colour select bits 1-0 (01) replace bits 5-4,
    // giving 0x05 | 0x10 = 0x15. Pel mask 0x0F keeps 0x25 & 0x0F = 0x05.
    const ColourCase cases[] = {
        {"palette register", 0x25, 0x01, 0x00, 0xFF, 0x25},
        {"colour select bits 7-6", 0x25, 0x01, 0x0C, 0xFF, 0xE5},
        {"colour select bits 5-4 replace palette bits", 0x25, 0x81, 0x01, 0xFF, 0x15},
        {"pel mask", 0x25, 0x01, 0x00, 0x0F, 0x05},
    };
    // Each case writes all four registers, because the values from the previous case stay in the
    // VGA.
    for (const ColourCase& c : cases) {
        attrOut(vga, 0x00, c.paletteRegister);
        attrOut(vga, 0x10, c.modeControl);
        attrOut(vga, 0x14, c.colourSelect);
        vga.out(0x3C6, c.pelMask);
        vga.scanOut(frame);
        const int e = c.expectedDacEntry;
        EXPECT_EQ(frame.at(0, 0), rgbOf(uint8_t(e & 63), uint8_t(e >> 2), 0)) << c.what;
    }
}

TEST_F(TrackerScanOut, WholeVirtualScreenRendersFromAddressZero) {
    // Renders 698 lines from address 0, past the 480 that scanOut shows, with the same bytes per
    // line as the tracker mode.
    vga.renderPlanes(frame, 720, 698, 0, kTrackerBytesPerLine);
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 698);
    const Probe probes[] = {{0, 0, 0}, {704, 0, 704}, {0, 697, lineStart(697)}, {704, 697, lineStart(697) + 704}};
    for (const Probe& p : probes)
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(frame.at(p.x + i, p.y), rgbOfPixel(p.pixel + i)) << p.y;
}

// Text mode still sizes the frame from its timing, 720 by 400, but every pixel comes out black.
TEST(VgaScanOut, TextModeIsBlack) {
    ManualClock clock;
    Vga vga(clock);
    vga.setMode(0x03);
    Frame frame;
    vga.scanOut(frame);
    EXPECT_EQ(frame.width, 720);
    EXPECT_EQ(frame.height, 400);
    for (uint32_t p : frame.pixels)
        ASSERT_EQ(p, 0xFF000000u);
}

// --- 256 colours -----------------------------------------------------------

// DAC entries all different, so a pixel's value can be read back from its colour.
uint32_t rgbOfValue(int v) {
    // Red v & 63 and green v >> 2 together tell all 256 values apart. Blue is 63 minus red.
    return rgbOf(uint8_t(v & 63), uint8_t(v >> 2), uint8_t(63 - (v & 63)));
}
// One index write to 3C8h, then three writes per entry to 3C9h. The DAC moves to the next entry
// after every third byte, so the loop fills entries 0-255 in order.
void loadValueDac(Vga& vga) {
    vga.out(0x3C8, 0);
    for (int v = 0; v < 256; ++v) {
        vga.out(0x3C9, uint8_t(v & 63));
        vga.out(0x3C9, uint8_t(v >> 2));
        vga.out(0x3C9, uint8_t(63 - (v & 63)));
    }
}

// Wraps to a byte. For example, x = 41 and line = 160 give 287 + 2080 = 2367, which is stored as
// 2367 % 256 = 63.
uint8_t valueAt(int x, int line) {
    return uint8_t(x * 7 + line * 13);
}

TEST(VgaScanOut256, Mode13hShowsChainedBytesAsDoubledRowsOfPixels) {
    ManualClock clock;
    Vga vga(clock);
    // Chained: the byte at y * 320 + x is pixel (x, y), and each of the 200 rows appears on two of
    // the 400 scan lines.
    vga.setMode(0x13);
    loadValueDac(vga);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            vga.writeMemory(uint32_t(y * 320 + x), valueAt(x, y));
    Frame frame;
    vga.scanOut(frame);
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 400);
    int mismatches = 0;
    for (int s = 0; s < 400; ++s)
        for (int x = 0; x < 320; ++x)
            mismatches += frame.at(x, s) != rgbOfValue(valueAt(x, s / 2));
    EXPECT_EQ(mismatches, 0);

    // The start address counts doublewords: one step is four pixels.
    setStart(vga, 1);
    vga.scanOut(frame);
    EXPECT_EQ(frame.at(0, 0), rgbOfValue(valueAt(4, 0)));
    EXPECT_EQ(frame.at(10, 3), rgbOfValue(valueAt(14, 1)));
}

TEST(VgaScanOut256, Mode13hDefaultPaletteHasCgaColoursAndHueWheel) {
    ManualClock clock;
    Vga vga(clock);
    vga.setMode(0x13);
    // Values go to addresses 0-4, the first five pixels of row 0, and each is checked against the
    // colour the default palette gives it.
    const uint8_t values[] = {4, 15, 31, 40, 48};
    for (uint32_t i = 0; i < 5; ++i)
        vga.writeMemory(i, values[i]);
    Frame frame;
    vga.scanOut(frame);
    EXPECT_EQ(frame.at(0, 0), 0xFFAA0000u) << "CGA red";
    EXPECT_EQ(frame.at(1, 0), 0xFFFFFFFFu) << "bright white";
    EXPECT_EQ(frame.at(2, 0), 0xFFFFFFFFu) << "top of the grey ramp";
    EXPECT_EQ(frame.at(3, 0), 0xFFFF0000u) << "pure red of the first wheel";
    EXPECT_EQ(frame.at(4, 0), 0xFF00FF00u) << "pure green of the first wheel";
}

// The intro's screen: unchained 160-byte lines, a window scrolled and panned
// by single pixels above the split, memory from address 0 unpanned below it.
TEST(VgaScanOut256, UnchainedModeWithSwayedWindowAndSplit) {
    ManualClock clock;
    Vga vga(clock);
    // Unchained: pixel x of a 640-pixel memory line sits in plane x & 3 at byte line * 160 + x /
    // 4, with the map mask choosing the plane for each write.
    vgatest::setUnchainedMode(vga);
    loadValueDac(vga);
    for (int line = 0; line < 400; ++line) {
        for (int x = 0; x < 640; ++x) {
            seqOut(vga, 0x02, uint8_t(1 << (x & 3)));
            vga.writeMemory(uint32_t(line * 160 + x / 4), valueAt(x, line));
        }
    }
    // Sway value 41: start 160 lines down plus 10 bytes, panning one pixel.
    setStart(vga, 0x6400 + 41 / 4);
    // The start 0x6400 is 25600 = 160 lines of 160 bytes. Then 41 / 4 = 10 bytes move 40 pixels,
    // and the panning value (41 % 4) * 2 = 2 gives the last pixel.
    setLineCompare(vga, 160);
    // After the flip-flop reset, indices 0x30 and 0x33 address registers 10h and 13h. Their bit 5
    // keeps the palette with the display while the registers are written.
    vga.in(0x3DA);
    vga.out(0x3C0, 0x30);
    // Sets bit 5 of mode control, so the panning is dropped below the split.
    vga.out(0x3C0, uint8_t(vga.attr(0x10) | 0x20));
    vga.out(0x3C0, 0x33);
    vga.out(0x3C0, (41 % 4) * 2);

    Frame frame;
    vga.scanOut(frame);
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 480);
    struct Probe256 {
        int x, scanLine, memoryX, memoryLine;
    };
    const Probe256 probes[] = {
        {0, 0, 41, 160},      {319, 1, 360, 160},
        {100, 159, 141, 239}, {0, 160, 41, 240},  // first scan line of row 80, still above the split
        {0, 161, 0, 0},       {319, 162, 319, 0},
        {7, 163, 7, 1},       {5, 479, 5, 159},
    };
    for (const Probe256& p : probes)
        EXPECT_EQ(frame.at(p.x, p.scanLine), rgbOfValue(valueAt(p.memoryX, p.memoryLine)))
            << "scan line " << p.scanLine << " x " << p.x;
}

}  // namespace
}  // namespace vx
