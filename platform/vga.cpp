#include "platform/vga.h"

namespace vx {

using namespace vga;

namespace {

// Registers 0-7 of the CRTC are locked while bit 7 of register 11h is set; the
// one exception is bit 4 of the overflow register (line compare bit 8).
constexpr uint8_t kOverflowLineCompareBit = 0x10;
constexpr uint8_t kLastProtectedCrtc = 0x07;

// Attribute index: bits 0-4 select the register, bit 5 is the palette address
// source (clear: the CPU owns the palette and the screen shows the border).
constexpr uint8_t kAttrIndexRegisterBits = 0x1F;
constexpr uint8_t kAttrPaletteAddressSource = 0x20;
constexpr uint8_t kAttrLastPaletteRegister = 0x0F;

}  // namespace

Vga::Vga(const Clock& clock) : clock_(clock), planes_(size_t(kPlanes) * kPlaneSize, 0), text_(kTextMemorySize, 0) {
    setMode(0x03);  // what the BIOS leaves after power-on
}

void Vga::out(uint16_t port, uint8_t value) {
    switch (port) {
        case kAttributeIndexData:
            writeAttribute(value);
            break;
        case kMiscOutputWrite:
            if (misc_ != value)
                pictureChanged();
            misc_ = value;
            break;
        case kSequencerIndex:
            seqIndex_ = value & 0x07;
            break;
        case kSequencerData:
            writeSequencer(value);
            break;
        case kDacPelMask:
            if (pelMask_ != value)
                pictureChanged();
            pelMask_ = value;
            break;
        case kDacReadIndex:
            dacReadIndex_ = value;
            dacReadComponent_ = 0;
            dacLastAccessRead_ = true;
            break;
        case kDacWriteIndex:
            dacWriteIndex_ = value;
            dacWriteComponent_ = 0;
            dacLastAccessRead_ = false;
            break;
        case kDacData:
            writeDacData(value);
            break;
        case kGraphicsIndex:
            gcIndex_ = value & 0x0F;
            break;
        case kGraphicsData:
            writeGraphics(value);
            break;
        case kCrtcIndex:
            crtcIndex_ = value & 0x3F;
            break;
        case kCrtcData:
            writeCrtc(value);
            break;
        default:
            break;  // not decoded by this adapter
    }
}

void Vga::outw(uint16_t port, uint16_t value) {
    out(port, uint8_t(value & 0xFF));
    out(uint16_t(port + 1), uint8_t(value >> 8));
}

uint8_t Vga::in(uint16_t port) {
    switch (port) {
        case kAttributeIndexData:
            return attrIndex_;
        case kAttributeDataRead: {
            const uint8_t reg = attrIndex_ & kAttrIndexRegisterBits;
            return reg < attr_.size() ? attr_[reg] : 0;
        }
        case kSequencerIndex:
            return seqIndex_;
        case kSequencerData:
            return seqIndex_ < seq_.size() ? seq_[seqIndex_] : 0;
        case kDacPelMask:
            return pelMask_;
        case kDacReadIndex:
            return dacLastAccessRead_ ? 0x03 : 0x00;
        case kDacWriteIndex:
            return dacWriteIndex_;
        case kDacData:
            return readDacData();
        case kFeatureControlRead:
            return 0;
        case kMiscOutputRead:
            return misc_;
        case kGraphicsIndex:
            return gcIndex_;
        case kGraphicsData:
            return gcIndex_ < gc_.size() ? gc_[gcIndex_] : 0;
        case kCrtcIndex:
            return crtcIndex_;
        case kCrtcData:
            return crtcIndex_ < crtc_.size() ? crtc_[crtcIndex_] : 0;
        case kInputStatus1:
            return inputStatus1();
        default:
            return 0xFF;  // an undriven bus
    }
}

void Vga::writeSequencer(uint8_t value) {
    if (seqIndex_ >= seq_.size())
        return;
    // Only the clocking mode (dot width, screen off) changes what is shown;
    // map mask and memory mode act on the host side.
    if (seqIndex_ == kSeqClockingMode && seq_[seqIndex_] != value)
        pictureChanged();
    seq_[seqIndex_] = value;
}

void Vga::writeGraphics(uint8_t value) {
    if (gcIndex_ < gc_.size())
        gc_[gcIndex_] = value;
}

void Vga::writeCrtc(uint8_t value) {
    if (crtcIndex_ >= crtc_.size())
        return;
    uint8_t& reg = crtc_[crtcIndex_];
    uint8_t next = value;
    const bool locked = (crtc_[kCrtcVerticalRetraceEnd] & kCrtcProtectBit) != 0;
    if (locked && crtcIndex_ <= kLastProtectedCrtc) {
        if (crtcIndex_ != kCrtcOverflow)
            return;
        next = uint8_t((reg & ~kOverflowLineCompareBit) | (value & kOverflowLineCompareBit));
    }
    if (reg != next)
        pictureChanged();
    reg = next;
}

// Port 3C0h alternates between index and data; reading 3DAh rewinds it to index.
void Vga::writeAttribute(uint8_t value) {
    if (!attrExpectsData_) {
        const uint8_t next = value & 0x3F;
        if ((next ^ attrIndex_) & kAttrPaletteAddressSource)
            pictureChanged();
        attrIndex_ = next;
        attrExpectsData_ = true;
        return;
    }
    attrExpectsData_ = false;
    const uint8_t reg = attrIndex_ & kAttrIndexRegisterBits;
    if (reg >= attr_.size())
        return;
    const uint8_t next = reg <= kAttrLastPaletteRegister ? (value & 0x3F) : value;
    if (attr_[reg] != next)
        pictureChanged();
    attr_[reg] = next;
}

// The DAC collects red, green and blue and stores the entry with the blue
// write, then moves on to the next entry.
void Vga::writeDacData(uint8_t value) {
    dacPending_[dacWriteComponent_] = value & 0x3F;
    if (++dacWriteComponent_ < 3)
        return;
    dacWriteComponent_ = 0;
    const DacColour colour{dacPending_[0], dacPending_[1], dacPending_[2]};
    if (dac_[dacWriteIndex_] != colour)
        pictureChanged();
    dac_[dacWriteIndex_] = colour;
    ++dacWriteIndex_;
}

uint8_t Vga::readDacData() {
    const DacColour& entry = dac_[dacReadIndex_];
    const uint8_t components[3] = {entry.red, entry.green, entry.blue};
    const uint8_t value = components[dacReadComponent_];
    if (++dacReadComponent_ == 3) {
        dacReadComponent_ = 0;
        ++dacReadIndex_;
    }
    return value;
}

void Vga::setAllPaletteRegisters(const uint8_t regs[kAttributePaletteSize]) {
    constexpr uint8_t kOverscanRegister = 0x11;
    in(kInputStatus1);
    for (uint8_t i = 0; i < 16; ++i) {
        out(kAttributeIndexData, i);
        out(kAttributeIndexData, regs[i]);
    }
    out(kAttributeIndexData, kOverscanRegister);
    out(kAttributeIndexData, regs[16]);
    out(kAttributeIndexData, kAttrPaletteAddressSource);  // hand the palette back to the display
}

void Vga::setTextCursor(TextCursor cursor) {
    cursor_ = cursor;
    // The BIOS also moves the hardware cursor (CRTC 0Eh/0Fh) of the 80-column screen.
    const uint16_t location = uint16_t(cursor.row * 80 + cursor.column);
    crtc_[0x0E] = uint8_t(location >> 8);
    crtc_[0x0F] = uint8_t(location & 0xFF);
}

}  // namespace vx
