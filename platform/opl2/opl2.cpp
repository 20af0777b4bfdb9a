#include "platform/opl2/opl2.h"

namespace vx {

Opl2::Opl2() : engine_(registers_) {
    reset();
}

void Opl2::reset() {
    registers_.reset();
    timers_.reset();
    engine_.reset();
    address_ = 0;
}

int Opl2::decodeAddress(uint8_t address) {
    switch (address & 0xE0) {
        case 0x00:
            return (address == 0x01 || address == 0x02 || address == 0x03 || address == 0x04 || address == 0x08)
                       ? address
                       : -1;
        case 0x20:
        case 0x40:
        case 0x60:
        case 0x80:
        case 0xE0:
            return opl2::slotOfOffset(address & 0x1F) >= 0 ? address : -1;
        case 0xA0:
        case 0xC0: {
            if (address == 0xBD)
                return address;
            const int group = address & 0xF0;
            if (group == 0xD0)
                return -1;
            const int ch = address & 0x0F;
            if (ch < opl2::kChannels)
                return address;
            // Channel indices 9 and Eh reach channel 0 on the die (probes alias_ch9/che);
            // Ah, Bh and Fh key some unconfigured channel there and Ch, Dh nothing: all
            // five are ignored here.
            if (ch == 0x9 || ch == 0xE)
                return group;
            return -1;
        }
        default:
            return -1;
    }
}

void Opl2::writeData(uint8_t value) {
    const int decoded = decodeAddress(address_);
    if (decoded < 0)
        return;
    const uint8_t address = uint8_t(decoded);
    // The waveform-select gate acts on writes: with WSE clear, E0h-F5h latch sine. Clearing
    // WSE later leaves the waveforms already latched (probe wf3_then_wse_off).
    if (address >= 0xE0 && !registers_.waveformSelectEnabled())
        value &= 0xFC;
    registers_.store(address, value);
    if (address == 0x04) {
        timers_.writeControl(value, registers_.timer1Preset(), registers_.timer2Preset());
        return;
    }
    engine_.registerWritten(address);
}

void Opl2::generate(int16_t* out, size_t samples) {
    // While the timers stand still nothing can happen between samples: one run.
    if (!timers_.running()) {
        engine_.render(out, samples);
        timers_.skip(samples);
        return;
    }
    const bool csm = registers_.csmMode();
    for (size_t i = 0; i < samples; ++i) {
        engine_.render(out + i, 1);
        if (timers_.advance(registers_.timer1Preset(), registers_.timer2Preset()) && csm)
            engine_.csmKeyOn();
    }
}

}  // namespace vx
