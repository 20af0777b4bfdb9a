// Host access to the planes: the write modes, the latches, the read modes.
#include <gtest/gtest.h>

#include <array>

#include "platform/vga.h"
#include "vga/vga_fixtures.h"

namespace vx {
namespace {

using vgatest::gcOut;
using vgatest::seqOut;

using Planes = std::array<uint8_t, 4>;

class VgaMemory : public ::testing::Test {
  protected:
    VgaMemory() : vga(clock) { vga.setMode(0x12); }

    // Puts one byte per plane at `address` with plain writes (write mode 0,
    // no set/reset, full bit mask), then restores the map mask.
    void poke(uint32_t address, Planes values) {
        for (int p = 0; p < 4; ++p) {
            seqOut(vga, 0x02, uint8_t(1 << p));
            vga.writeMemory(address, values[p]);
        }
        seqOut(vga, 0x02, 0x0F);
    }
    Planes peek(uint32_t address) const {
        return {vga.plane(0)[address], vga.plane(1)[address], vga.plane(2)[address], vga.plane(3)[address]};
    }

    ManualClock clock;
    Vga vga;
};

struct WriteCase {
    const char* name;
    uint8_t mode;            // GC 05h
    uint8_t mapMask;         // SEQ 02h
    uint8_t setReset;        // GC 00h
    uint8_t enableSetReset;  // GC 01h
    uint8_t rotate;          // GC 03h: count and function
    uint8_t bitMask;         // GC 08h
    uint8_t cpu;
    Planes expected;  // over latches/memory of kBefore
};

// Memory (and so the latches after the read) before each write.
constexpr Planes kBefore = {0xF0, 0x0F, 0xAA, 0x55};

const WriteCase kWriteCases[] = {
    {"mode0_plain_all_planes", 0x00, 0x0F, 0x00, 0x00, 0x00, 0xFF, 0x3C, {0x3C, 0x3C, 0x3C, 0x3C}},
    {"mode0_map_mask_skips_planes_1_3", 0x00, 0x05, 0x00, 0x00, 0x00, 0xFF, 0x3C, {0x3C, 0x0F, 0x3C, 0x55}},
    {"mode0_set_reset_ignores_cpu", 0x00, 0x0F, 0x05, 0x0F, 0x00, 0xFF, 0x3C, {0xFF, 0x00, 0xFF, 0x00}},
    {"mode0_enable_set_reset_per_plane", 0x00, 0x0F, 0x01, 0x03, 0x00, 0xFF, 0x3C, {0xFF, 0x00, 0x3C, 0x3C}},
    {"mode0_bit_mask_keeps_latch_bits", 0x00, 0x0F, 0x00, 0x00, 0x00, 0x0F, 0x3C, {0xFC, 0x0C, 0xAC, 0x5C}},
    {"mode0_rotate_right_3", 0x00, 0x0F, 0x00, 0x00, 0x03, 0xFF, 0x81, {0x30, 0x30, 0x30, 0x30}},
    {"mode0_and_with_latch", 0x00, 0x0F, 0x00, 0x00, 0x08, 0xFF, 0x3C, {0x30, 0x0C, 0x28, 0x14}},
    {"mode0_or_with_latch", 0x00, 0x0F, 0x00, 0x00, 0x10, 0xFF, 0x3C, {0xFC, 0x3F, 0xBE, 0x7D}},
    {"mode0_xor_with_latch", 0x00, 0x0F, 0x00, 0x00, 0x18, 0xFF, 0x3C, {0xCC, 0x33, 0x96, 0x69}},
    {"mode0_set_reset_xor_under_mask", 0x00, 0x0F, 0x0F, 0x0F, 0x18, 0x0F, 0x00, {0xFF, 0x00, 0xA5, 0x5A}},
    {"mode1_latches_ignore_everything", 0x01, 0x0F, 0x0F, 0x0F, 0x18, 0x00, 0x3C, kBefore},
    {"mode2_cpu_colour_under_mask", 0x02, 0x0F, 0x00, 0x00, 0x00, 0xC3, 0x09, {0xF3, 0x0C, 0x28, 0xD7}},
    {"mode2_no_rotate_and_function", 0x02, 0x0F, 0x00, 0x00, 0x1B, 0xFF, 0x06, {0xF0, 0xF0, 0x55, 0x55}},
    {"mode3_rotated_cpu_masks_set_reset", 0x03, 0x0F, 0x06, 0x00, 0x04, 0xF0, 0xF3, {0xC0, 0x3F, 0xBA, 0x45}},
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class VgaWriteModes : public VgaMemory, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(VgaWriteModes, CombineCpuDataSetResetLatchesAndMasks) {
    const WriteCase& c = GetParam();
    constexpr uint32_t kAddress = 0x1234;
    poke(kAddress, kBefore);
    vga.readMemory(kAddress);  // loads the latches
    seqOut(vga, 0x02, c.mapMask);
    gcOut(vga, 0x00, c.setReset);
    gcOut(vga, 0x01, c.enableSetReset);
    gcOut(vga, 0x03, c.rotate);
    gcOut(vga, 0x05, c.mode);
    gcOut(vga, 0x08, c.bitMask);
    vga.writeMemory(kAddress, c.cpu);
    EXPECT_EQ(peek(kAddress), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, VgaWriteModes, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The bits the bit mask protects come from the latches, not from the byte
// being written over: a read elsewhere changes what they become.
TEST_F(VgaMemory, BitMaskTakesProtectedBitsFromLatchesNotFromTarget) {
    poke(0x0100, {0x11, 0x22, 0x33, 0x44});
    poke(0x0200, {0xF0, 0xF0, 0xF0, 0xF0});
    vga.readMemory(0x0100);
    gcOut(vga, 0x08, 0x0F);
    vga.writeMemory(0x0200, 0x00);
    EXPECT_EQ(peek(0x0200), (Planes{0x10, 0x20, 0x30, 0x40}));
}

// Write mode 1 after a read copies all four planes of a byte: the scroll of
// the intro's text rows and any screen-to-screen copy rely on it.
TEST_F(VgaMemory, ReadThenWriteMode1CopiesAllPlanesRespectingMapMask) {
    poke(10, {0x12, 0x34, 0x56, 0x78});
    poke(20, {0xEE, 0xEE, 0xEE, 0xEE});
    poke(30, {0xEE, 0xEE, 0xEE, 0xEE});
    gcOut(vga, 0x05, 0x01);
    gcOut(vga, 0x08, 0x00);  // ignored in write mode 1
    vga.readMemory(10);
    EXPECT_EQ((Planes{vga.latch(0), vga.latch(1), vga.latch(2), vga.latch(3)}), (Planes{0x12, 0x34, 0x56, 0x78}));
    vga.writeMemory(20, 0x00);
    EXPECT_EQ(peek(20), (Planes{0x12, 0x34, 0x56, 0x78}));

    seqOut(vga, 0x02, 0x06);
    vga.writeMemory(30, 0x00);
    EXPECT_EQ(peek(30), (Planes{0xEE, 0x34, 0x56, 0xEE}));
}

TEST_F(VgaMemory, ReadMode0ReturnsTheSelectedPlane) {
    poke(0x4000, {0xA1, 0xB2, 0xC3, 0xD4});
    const uint8_t expected[4] = {0xA1, 0xB2, 0xC3, 0xD4};
    for (uint8_t map = 0; map < 4; ++map) {
        gcOut(vga, 0x04, map);
        EXPECT_EQ(vga.readMemory(0x4000), expected[map]) << "read map " << int(map);
    }
}

struct CompareCase {
    uint8_t colour;    // GC 02h
    uint8_t dontCare;  // GC 07h: planes that take part
    uint8_t expected;
};

// Eight pixels of colours 0, 1, 2, 3, 5, 8, 15 and 7, left to right.
constexpr Planes kEightColours = {0x5B, 0x33, 0x0B, 0x06};

const CompareCase kCompareCases[] = {
    {0x05, 0x0F, 0x08},  // exactly colour 5
    {0x0F, 0x0F, 0x02},  // exactly colour 15
    {0x00, 0x0F, 0x80},  // exactly colour 0
    {0x07, 0x07, 0x03},  // colours 7 and 15: plane 3 ignored
    {0x01, 0x01, 0x5B},  // odd colours: plane 0 only
    {0x00, 0x00, 0xFF},  // no plane compared: everything matches
};

TEST_F(VgaMemory, ReadMode1ComparesColoursOfCaredForPlanes) {
    poke(0x2222, kEightColours);
    gcOut(vga, 0x05, 0x08);
    for (const CompareCase& c : kCompareCases) {
        gcOut(vga, 0x02, c.colour);
        gcOut(vga, 0x07, c.dontCare);
        EXPECT_EQ(vga.readMemory(0x2222), c.expected)
            << "colour " << int(c.colour) << " don't care " << int(c.dontCare);
    }
}

// Mode 13h: byte n of the window lives in plane n mod 4 at address n with
// its two low bits cleared, so four neighbours share one plane address.
TEST_F(VgaMemory, Chain4SpreadsConsecutiveBytesOverThePlanes) {
    vga.setMode(0x13);
    for (uint32_t n = 0; n < 8; ++n)
        vga.writeMemory(0x100 + n, uint8_t(0x10 + n));
    for (uint32_t n = 0; n < 8; ++n) {
        EXPECT_EQ(vga.plane(n % 4)[0x100 + (n & ~3u)], 0x10 + n) << "byte " << n;
        EXPECT_EQ(vga.readMemory(0x100 + n), 0x10 + n) << "byte " << n;
    }
    EXPECT_EQ(vga.plane(0)[0x101], 0) << "the addresses between stay unused";
}

TEST_F(VgaMemory, ModeSetClearsPlanesUnlessBit7IsSet) {
    poke(0x10, {1, 2, 3, 4});
    vga.setMode(0x92);
    EXPECT_EQ(peek(0x10), (Planes{1, 2, 3, 4}));
    vga.setMode(0x12);
    EXPECT_EQ(peek(0x10), (Planes{0, 0, 0, 0}));
}

}  // namespace
}  // namespace vx
