#include "song/chip_access.h"

#include "platform/interrupts.h"
#include "shell/tracker.h"

namespace vx {

namespace {
constexpr uint16_t kAddressPort = 0x388;
constexpr uint16_t kDataPort = 0x389;
constexpr uint8_t kTimer1Flag = 0x40;
// The delays the chip needs after an address and after a data write, as
// status reads. They belong to real hardware; the emulated chip ignores them.
constexpr int kAddressDelayReads = 6;
constexpr int kDataDelayReads = 22;
}  // namespace

void writeRegister(Tracker& t, uint8_t reg, uint8_t value) {
    // Address and data go in together: the timer handler cannot cut in.
    InterruptsDisabled guard(t.pc.interruptFlag());
    t.pc.out(kAddressPort, reg);
    for (int i = 0; i < kAddressDelayReads; ++i)
        t.pc.in(kAddressPort);
    t.pc.out(kDataPort, value);
    for (int i = 0; i < kDataDelayReads; ++i)
        t.pc.in(kAddressPort);
}

void detectChip(Tracker& t) {
    uint8_t status;
    {
        InterruptsDisabled guard(t.pc.interruptFlag());
        t.pc.out(kAddressPort, 0x02);  // timer 1 preset
        t.pc.in(kAddressPort);         // one short I/O delay
        t.pc.out(kDataPort, 0x01);
        t.pc.in(kAddressPort);
        status = t.pc.in(kAddressPort);
    }
    if (status & kTimer1Flag)
        return;
    t.chip.present = true;
    resetChip(t);
}

void resetChip(Tracker& t) {
    for (int reg = 0x01; reg <= 0xFF; ++reg) {
        const bool totalLevel = reg >= 0x40 && reg <= 0x5F;
        writeRegister(t, static_cast<uint8_t>(reg), totalLevel ? 0x3F : 0x00);
    }
    writeRegister(t, 0x01, 0x20);  // waveform selection on
}

void writeDepth(Tracker& t) { writeRegister(t, 0xBD, t.play.depthRegister); }

void setPlaybackDefaults(Tracker& t) {
    {
        InterruptsDisabled guard(t.pc.interruptFlag());
        t.play.speed = kDefaultSpeed;
        t.play.playRate = kDefaultPlayRate;
        t.play.depthRegister = 0;
    }
    writeDepth(t);
}

}  // namespace vx
