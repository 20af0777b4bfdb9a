#pragma once
#include <array>
#include <cstdint>

namespace vx::opl2 {

// YM3812 register map (one bank of 256 registers; unlisted addresses are ignored).
//
//  addr      | b7      | b6      | b5       | b4      | b3      | b2      | b1      | b0
//  ----------+---------+---------+----------+---------+---------+---------+---------+--------
//  01h       | test    | test    | WSE      | test    | test    | test    | test    | test
//  02h       | timer 1 preset (counts up every 4 samples = 80.5 us; overflow at FFh->00h)
//  03h       | timer 2 preset (counts up every 16 samples = 322 us)
//  04h       | IRQ RST | MASK T1 | MASK T2  |    -    |    -    |    -    | ST2     | ST1
//  08h       | CSM     | NTS     |    -     |    -    |    -    |    -    |    -    |   -
//  20h-35h   | AM      | VIB     | EGT      | KSR     | MULT (4 bits)
//  40h-55h   | KSL (2 bits)      | TL (6 bits, 0.75 dB)
//  60h-75h   | AR (4 bits)                            | DR (4 bits)
//  80h-95h   | SL (4 bits, 3 dB)                      | RR (4 bits)
//  A0h-A8h   | F-NUMBER low 8 bits
//  B0h-B8h   |    -    |    -    | KEY ON   | BLOCK (3 bits)              | F-NUMBER b9-8
//  BDh       | DEP AM  | DEP VIB | RHYTHM   | BD      | SD      | TOM     | TC      | HH
//  C0h-C8h   |    -    |    -    |    -     |    -    | FB (3 bits)                 | CNT
//  E0h-F5h   |    -    |    -    |    -     |    -    |    -    |    -    | WS (2 bits)
//
// Operator registers (20h..F5h in steps of 20h) take an offset 00h-15h:
//   offset 00 01 02 03 04 05 | 08 09 0A 0B 0C 0D | 10 11 12 13 14 15
//   slot    0  1  2  3  4  5 |  6  7  8  9 10 11 | 12 13 14 15 16 17
// Offsets 06h, 07h, 0Eh, 0Fh and 16h-1Fh select no operator. Channel c (0..8) has the
// modulator in slot 6*(c/3) + c%3 and the carrier three slots later.
// Status (read at 388h): b7 IRQ, b6 timer 1 flag, b5 timer 2 flag, b4-b0 read 0.

constexpr int kOperators = 18;
constexpr int kChannels = 9;

// Slot (0..17) of an operator register offset (0..1Fh), or -1 when the offset names none.
constexpr int slotOfOffset(int offset) {
    constexpr int8_t map[32] = {0,  1,  2,  3,  4,  5,  -1, -1, 6,  7,  8,  9,  10, 11, -1, -1,
                                12, 13, 14, 15, 16, 17, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    return (offset >= 0 && offset < 32) ? map[offset] : -1;
}
constexpr int modulatorSlot(int channel) {
    constexpr int8_t map[kChannels] = {0, 1, 2, 6, 7, 8, 12, 13, 14};
    return map[channel];
}
constexpr int carrierSlot(int channel) {
    return modulatorSlot(channel) + 3;
}
constexpr int channelOfSlot(int slot) {
    constexpr int8_t map[kOperators] = {0, 1, 2, 0, 1, 2, 3, 4, 5, 3, 4, 5, 6, 7, 8, 6, 7, 8};
    return map[slot];
}

// Holds raw register bytes only; every field comes out through a named extractor.
class Registers {
  public:
    void reset() { raw_.fill(0); }
    void store(uint8_t address, uint8_t value) { raw_[address] = value; }
    uint8_t raw(uint8_t address) const { return raw_[address]; }

    // Global.
    bool waveformSelectEnabled() const { return raw_[0x01] & 0x20; }
    uint8_t timer1Preset() const { return raw_[0x02]; }
    uint8_t timer2Preset() const { return raw_[0x03]; }
    bool csmMode() const { return raw_[0x08] & 0x80; }
    bool noteSelect() const { return raw_[0x08] & 0x40; }
    bool deepTremolo() const { return raw_[0xBD] & 0x80; }
    bool deepVibrato() const { return raw_[0xBD] & 0x40; }
    bool rhythmMode() const { return raw_[0xBD] & 0x20; }
    uint8_t rhythmKeys() const { return raw_[0xBD] & 0x1F; }  // BD SD TOM TC HH

    // Operator fields by slot (0..17).
    bool tremolo(int slot) const { return op(0x20, slot) & 0x80; }
    bool vibrato(int slot) const { return op(0x20, slot) & 0x40; }
    bool sustaining(int slot) const { return op(0x20, slot) & 0x20; }
    bool keyScaleRate(int slot) const { return op(0x20, slot) & 0x10; }
    uint8_t multiple(int slot) const { return op(0x20, slot) & 0x0F; }
    uint8_t keyScaleLevel(int slot) const { return op(0x40, slot) >> 6; }
    uint8_t totalLevel(int slot) const { return op(0x40, slot) & 0x3F; }
    uint8_t attackRate(int slot) const { return op(0x60, slot) >> 4; }
    uint8_t decayRate(int slot) const { return op(0x60, slot) & 0x0F; }
    uint8_t sustainLevel(int slot) const { return op(0x80, slot) >> 4; }
    uint8_t releaseRate(int slot) const { return op(0x80, slot) & 0x0F; }
    uint8_t waveform(int slot) const { return op(0xE0, slot) & 0x03; }

    // Channel fields (0..8).
    uint16_t fnumber(int ch) const { return uint16_t(raw_[0xA0 + ch] | ((raw_[0xB0 + ch] & 0x03) << 8)); }
    uint8_t block(int ch) const { return (raw_[0xB0 + ch] >> 2) & 0x07; }
    bool keyOn(int ch) const { return raw_[0xB0 + ch] & 0x20; }
    uint8_t feedback(int ch) const { return (raw_[0xC0 + ch] >> 1) & 0x07; }
    bool additive(int ch) const { return raw_[0xC0 + ch] & 0x01; }

  private:
    static constexpr uint8_t kSlotOffset[kOperators] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x08, 0x09, 0x0A,
                                                        0x0B, 0x0C, 0x0D, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15};
    uint8_t op(uint8_t base, int slot) const { return raw_[base + kSlotOffset[slot]]; }

    std::array<uint8_t, 256> raw_{};
};

}  // namespace vx::opl2
