// Register files behind the ports: CRTC protection, the attribute flip-flop,
// the DAC's auto-increment, change tracking and the BIOS text state.
#include <gtest/gtest.h>

#include <functional>

#include "platform/vga.h"
#include "vga/vga_fixtures.h"

namespace vx {
namespace {

using vgatest::attrOut;
using vgatest::crtcIn;
using vgatest::crtcOut;
using vgatest::dacOut;
using vgatest::gcOut;
using vgatest::seqOut;

class VgaRegisters : public ::testing::Test {
  protected:
    VgaRegisters() : vga(clock) { vga.setMode(0x12); }
    ManualClock clock;
    Vga vga;
};

struct ProtectCase {
    uint8_t reg;
    uint8_t written;
    uint8_t expectedWhenLocked;  // starting from mode 12h's value
};

// Mode 12h leaves bit 7 of 11h set: 00h-07h are locked, except the line
// compare bit 8 (bit 4) of the overflow register.
const ProtectCase kProtectCases[] = {
    {0x00, 0x12, 0x5F}, {0x01, 0x12, 0x4F},
    {0x06, 0x12, 0x0B}, {0x07, 0xC1, 0x2E},  // 3Eh with bit 4 cleared, nothing else taken
    {0x07, 0xFF, 0x3E}, {0x08, 0x05, 0x05},  // past the protected range
    {0x13, 0x2D, 0x2D},
};

TEST_F(VgaRegisters, Crtc11Bit7ProtectsRegisters0To7ExceptLineCompareBit8) {
    for (const ProtectCase& c : kProtectCases) {
        vga.setMode(0x12);
        crtcOut(vga, c.reg, c.written);
        EXPECT_EQ(crtcIn(vga, c.reg), c.expectedWhenLocked) << "locked, register " << int(c.reg);
        crtcOut(vga, 0x11, uint8_t(crtcIn(vga, 0x11) & 0x7F));
        crtcOut(vga, c.reg, c.written);
        EXPECT_EQ(crtcIn(vga, c.reg), c.written) << "unlocked, register " << int(c.reg);
    }
}

TEST_F(VgaRegisters, Crtc11CanRelockItselfAfterUnlockedWrites) {
    crtcOut(vga, 0x11, 0x2C);
    crtcOut(vga, 0x00, 0x6D);
    crtcOut(vga, 0x11, 0xAC);
    crtcOut(vga, 0x00, 0x5F);
    EXPECT_EQ(vga.crtc(0x00), 0x6D);
}

// 3C0h alternates index, data, index...; reading 3DAh forces "index next".
TEST_F(VgaRegisters, ReadingInputStatusResetsAttributeFlipFlop) {
    vga.in(0x3DA);
    vga.out(0x3C0, 0x21);  // index 1, palette to the display
    vga.in(0x3DA);         // abandons the pending data write
    vga.out(0x3C0, 0x25);  // so this is an index again
    vga.out(0x3C0, 0x2A);  // and this the data of register 5
    EXPECT_EQ(vga.attr(0x01), 0x01);
    EXPECT_EQ(vga.attr(0x05), 0x2A);
    EXPECT_EQ(vga.in(0x3C0), 0x25);
    EXPECT_EQ(vga.in(0x3C1), 0x2A);

    // Without the reset the same bytes pair up the other way.
    vga.out(0x3C0, 0x21);
    vga.out(0x3C0, 0x25);
    EXPECT_EQ(vga.attr(0x01), 0x25);
}

TEST_F(VgaRegisters, SetAllPaletteRegistersLoadsSixteenEntriesAndOverscan) {
    uint8_t regs[17];
    for (int i = 0; i < 17; ++i)
        regs[i] = uint8_t(0x3F - i);
    vga.out(0x3C0, 0x10);  // leave the flip-flop expecting data: the BIOS must reset it
    vga.setAllPaletteRegisters(regs);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(vga.attr(i), 0x3F - i) << i;
    EXPECT_EQ(vga.attr(0x11), 0x3F - 16);
    EXPECT_EQ(vga.attr(0x10), 0x01) << "mode control untouched";
    EXPECT_EQ(vga.in(0x3C0) & 0x20, 0x20) << "palette handed back to the display";
}

TEST_F(VgaRegisters, DacWriteAutoIncrementsOverComponentsAndEntriesAndWraps) {
    vga.out(0x3C8, 0xFE);
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 0xFF};
    for (uint8_t b : bytes)
        vga.out(0x3C9, b);
    EXPECT_EQ(vga.dac(0xFE), (DacColour{1, 2, 3}));
    EXPECT_EQ(vga.dac(0xFF), (DacColour{4, 5, 6}));
    EXPECT_EQ(vga.dac(0x00), (DacColour{7, 8, 0x3F})) << "index wraps; components keep 6 bits";

    vga.out(0x3C7, 0xFF);
    const uint8_t expected[] = {4, 5, 6, 7, 8, 0x3F};
    for (uint8_t e : expected)
        EXPECT_EQ(vga.in(0x3C9), e);
}

TEST_F(VgaRegisters, DacEntryChangesOnlyWithItsBlueComponent) {
    vga.out(0x3C8, 0x07);
    vga.out(0x3C9, 0x11);
    vga.out(0x3C9, 0x22);
    EXPECT_EQ(vga.dac(0x07), (DacColour{0x2A, 0x2A, 0x2A})) << "mode 12h's light grey still";
    vga.out(0x3C9, 0x33);
    EXPECT_EQ(vga.dac(0x07), (DacColour{0x11, 0x22, 0x33}));
}

TEST_F(VgaRegisters, OutwSendsIndexThenData) {
    vga.outw(0x3C4, 0x0502);
    vga.outw(0x3CE, 0xA508);
    vga.outw(0x3D4, 0x120C);
    EXPECT_EQ(vga.seq(0x02), 0x05);
    EXPECT_EQ(vga.gc(0x08), 0xA5);
    EXPECT_EQ(vga.crtc(0x0C), 0x12);
    EXPECT_EQ(vga.in(0x3C4), 0x02) << "index stays selected";
}

struct VersionCase {
    const char* what;
    std::function<void(Vga&)> act;
    bool movesVersion;
};

// The host presents a new frame only when the version moved.
TEST_F(VgaRegisters, PictureVersionMovesExactlyWhenThePictureCanChange) {
    const VersionCase cases[] = {
        {"plane write", [](Vga& v) { v.writeMemory(0x100, 0x80); }, true},
        {"same byte again", [](Vga& v) { v.writeMemory(0x100, 0x80); }, false},
        {"DAC entry", [](Vga& v) { dacOut(v, 3, 1, 2, 3); }, true},
        {"same DAC entry", [](Vga& v) { dacOut(v, 3, 1, 2, 3); }, false},
        {"attribute palette", [](Vga& v) { attrOut(v, 0x02, 0x09); }, true},
        {"pel panning", [](Vga& v) { attrOut(v, 0x13, 0x03); }, true},
        {"start address", [](Vga& v) { crtcOut(v, 0x0D, 0x5A); }, true},
        {"line compare", [](Vga& v) { crtcOut(v, 0x18, 0x40); }, true},
        {"screen off", [](Vga& v) { seqOut(v, 0x01, 0x21); }, true},
        {"dot clock", [](Vga& v) { v.out(0x3C2, 0xE7); }, true},
        {"map mask", [](Vga& v) { seqOut(v, 0x02, 0x03); }, false},
        {"graphics controller",
         [](Vga& v) {
             gcOut(v, 0x08, 0x0F);
             gcOut(v, 0x05, 0x02);
         },
         false},
        {"memory read", [](Vga& v) { v.readMemory(0x100); }, false},
        {"status read", [](Vga& v) { v.in(0x3DA); }, false},
        {"mode set", [](Vga& v) { v.setMode(0x12); }, true},
    };
    for (const VersionCase& c : cases) {
        const uint64_t before = vga.pictureVersion();
        c.act(vga);
        EXPECT_EQ(vga.pictureVersion() != before, c.movesVersion) << c.what;
    }
}

TEST_F(VgaRegisters, TextModeClearsTheScreenToGreyBlanksAndHomesTheCursor) {
    vga.setMode(0x03);
    vga.textMemory()[0] = 'A';
    vga.setTextCursor({12, 34});
    EXPECT_EQ(vga.textCursor(), (TextCursor{12, 34}));
    vga.setMode(0x03);
    for (int i = 0; i < 4000; i += 2) {
        ASSERT_EQ(vga.textMemory()[i], 0x20) << i;
        ASSERT_EQ(vga.textMemory()[i + 1], 0x07) << i;
    }
    EXPECT_EQ(vga.textCursor(), (TextCursor{0, 0}));
}

}  // namespace
}  // namespace vx
