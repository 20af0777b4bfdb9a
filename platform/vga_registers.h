#pragma once
// The VGA's register files as a DOS program reaches them, written down once
// for the emulated adapter (platform/vga), the tracker's screen and the intro.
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

#include "platform/machine.h"

namespace vx::vga {

// Ports.
constexpr uint16_t kAttributeIndexData = 0x3C0;
constexpr uint16_t kAttributeDataRead = 0x3C1;
constexpr uint16_t kMiscOutputWrite = 0x3C2;
constexpr uint16_t kSequencerIndex = 0x3C4;
constexpr uint16_t kSequencerData = 0x3C5;
constexpr uint16_t kDacPelMask = 0x3C6;
constexpr uint16_t kDacReadIndex = 0x3C7;
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint16_t kFeatureControlRead = 0x3CA;
constexpr uint16_t kMiscOutputRead = 0x3CC;
constexpr uint16_t kGraphicsIndex = 0x3CE;
constexpr uint16_t kGraphicsData = 0x3CF;
constexpr uint16_t kCrtcIndex = 0x3D4;
constexpr uint16_t kCrtcData = 0x3D5;
constexpr uint16_t kInputStatus1 = 0x3DA;

// Bits of input status 1.
constexpr uint8_t kStatusDisplayDisabled = 0x01;
constexpr uint8_t kStatusVerticalRetrace = 0x08;

// Waits for the start of the next vertical retrace: the end of the one under
// way, if any, then the beginning of the next.
inline void waitRetrace(Machine& pc) {
    while (pc.in(kInputStatus1)&kStatusVerticalRetrace) {
    }
    while (!(pc.in(kInputStatus1)&kStatusVerticalRetrace)) {
    }
}

}  // namespace vx::vga
