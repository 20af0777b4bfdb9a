#pragma once
// The VGA's register files as a DOS program reaches them, written down once
// for the emulated adapter (platform/vga), the tracker's screen and the intro.
// Reaching them from a program: platform/vga_access.h.
//
//  port  | register file                     | access
//  ------+-----------------------------------+-------------------------------------------
//  3C0h  | attribute controller              | index and data through one flip-flop, which
//        |                                   | a read of 3DAh resets to "index"; index
//        |                                   | bit 5 = palette address source (screen on)
//  3C1h  | attribute data read               |
//  3C2h  | miscellaneous output (write)      | b3-2 clock select: 00 25.175, 01 28.322 MHz
//  3C4h  | sequencer index, data at 3C5h     | 00h reset, 01h clocking mode (b5 screen
//        |                                   | off), 02h map mask, 04h memory mode (b3
//        |                                   | chain 4)
//  3C6h  | DAC pel mask                      |
//  3C7h  | DAC read index / DAC state        |
//  3C8h  | DAC write index, data at 3C9h     | three 6-bit components per entry
//  3CAh  | feature control (read)            |
//  3CCh  | miscellaneous output (read)       |
//  3CEh  | graphics controller, data at 3CFh | 00h set/reset, 01h enable s/r, 02h colour
//        |                                   | compare, 03h rotate/function, 04h read map,
//        |                                   | 05h mode (b1-0 write mode, b3 read mode),
//        |                                   | 06h miscellaneous, 07h colour don't care,
//        |                                   | 08h bit mask
//  3D4h  | CRT controller, data at 3D5h      | 00h-06h horizontal/vertical timing, 07h
//        |                                   | overflow (b4 line compare b8), 09h maximum
//        |                                   | scan line (b6 line compare b9), 0Ch/0Dh
//        |                                   | start address high/low, 11h vertical
//        |                                   | retrace end (b7 protects 00h-07h), 13h
//        |                                   | offset, 14h underline (b6 doubleword), 17h
//        |                                   | mode control (b6 byte mode), 18h line compare
//  3DAh  | input status 1 (read)             | b3 vertical retrace, b0 display disabled
#include <cstdint>

namespace vx::vga {

// Ports.
constexpr uint16_t kAttributeIndexData = 0x3C0;
constexpr uint16_t kAttributeDataRead = 0x3C1;
constexpr uint16_t kMiscOutputWrite = 0x3C2;
constexpr uint16_t kSequencerIndex = 0x3C4;
constexpr uint16_t kSequencerData = 0x3C5;
constexpr uint16_t kDacPelMask = 0x3C6;
constexpr uint16_t kDacReadIndex = 0x3C7;  // read: DAC state
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint16_t kFeatureControlRead = 0x3CA;
constexpr uint16_t kMiscOutputRead = 0x3CC;
constexpr uint16_t kGraphicsIndex = 0x3CE;
constexpr uint16_t kGraphicsData = 0x3CF;
constexpr uint16_t kCrtcIndex = 0x3D4;
constexpr uint16_t kCrtcData = 0x3D5;
constexpr uint16_t kInputStatus1 = 0x3DA;

// Sequencer registers.
constexpr uint8_t kSeqReset = 0x00;
constexpr uint8_t kSeqClockingMode = 0x01;
constexpr uint8_t kSeqMapMask = 0x02;
constexpr uint8_t kSeqMemoryMode = 0x04;
constexpr uint8_t kClockingScreenOff = 0x20;

// Graphics controller registers.
constexpr uint8_t kGcSetReset = 0x00;
constexpr uint8_t kGcEnableSetReset = 0x01;
constexpr uint8_t kGcColourCompare = 0x02;
constexpr uint8_t kGcDataRotate = 0x03;
constexpr uint8_t kGcReadMapSelect = 0x04;
constexpr uint8_t kGcMode = 0x05;
constexpr uint8_t kGcMiscellaneous = 0x06;
constexpr uint8_t kGcColourDontCare = 0x07;
constexpr uint8_t kGcBitMask = 0x08;

// CRT controller registers.
constexpr uint8_t kCrtcOverflow = 0x07;
constexpr uint8_t kCrtcMaximumScanLine = 0x09;
constexpr uint8_t kCrtcStartAddressHigh = 0x0C;
constexpr uint8_t kCrtcStartAddressLow = 0x0D;
constexpr uint8_t kCrtcVerticalRetraceEnd = 0x11;
constexpr uint8_t kCrtcOffset = 0x13;
constexpr uint8_t kCrtcUnderlineLocation = 0x14;
constexpr uint8_t kCrtcModeControl = 0x17;
constexpr uint8_t kCrtcLineCompare = 0x18;
constexpr uint8_t kCrtcProtectBit = 0x80;  // in kCrtcVerticalRetraceEnd

// Miscellaneous output: the dot clock select bits.
constexpr uint8_t kMiscDotClock28MHz = 0x04;

// Bits of input status 1.
constexpr uint8_t kStatusDisplayDisabled = 0x01;
constexpr uint8_t kStatusVerticalRetrace = 0x08;

}  // namespace vx::vga
