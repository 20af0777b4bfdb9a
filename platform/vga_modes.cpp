// The video BIOS mode set: standard register values and default DAC contents.
#include <algorithm>
#include <cstddef>

#include "platform/vga.h"

namespace vx {

using namespace vga;

namespace {

enum class DefaultDac { Ega64, Vga256 };

struct ModeTable {
    uint8_t mode;
    bool text;
    DefaultDac dac;
    uint8_t misc;
    std::array<uint8_t, 5> seq;
    std::array<uint8_t, 25> crtc;
    std::array<uint8_t, 9> gc;
    std::array<uint8_t, 21> attr;  // palette 00h-0Fh, then 10h-14h
};

constexpr ModeTable kModes[] = {
    {0x03,
     true,
     DefaultDac::Ega64,
     0x67,
     {0x03, 0x00, 0x03, 0x00, 0x02},
     {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
      0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
     {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
      0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00}},
    {0x12,
     false,
     DefaultDac::Ega64,
     0xE3,
     {0x03, 0x01, 0x0F, 0x00, 0x06},
     {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, 0x28, 0x00, 0xE7, 0x04, 0xE3, 0xFF},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF},
     {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
      0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x01, 0x00, 0x0F, 0x00, 0x00}},
    {0x13,
     false,
     DefaultDac::Vga256,
     0x63,
     {0x03, 0x01, 0x0F, 0x00, 0x0E},
     {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
     {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
      0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x41, 0x00, 0x0F, 0x00, 0x00}},
};

// EGA colour number rgbRGB: the upper-case bits give 2/3 of full scale, the
// lower-case bits 1/3.
DacColour egaColour(int n) {
    auto level = [n](int strong, int weak) { return uint8_t(((n >> strong) & 1) * 0x2A + ((n >> weak) & 1) * 0x15); };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

// The 256-colour default: 16 CGA colours, a grey ramp, nine hue wheels of 24
// (three brightnesses, each in three saturations), then black.
constexpr DacColour kCgaColours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x2A}, {0x00, 0x2A, 0x00}, {0x00, 0x2A, 0x2A},
    {0x2A, 0x00, 0x00}, {0x2A, 0x00, 0x2A}, {0x2A, 0x15, 0x00}, {0x2A, 0x2A, 0x2A},
    {0x15, 0x15, 0x15}, {0x15, 0x15, 0x3F}, {0x15, 0x3F, 0x15}, {0x15, 0x3F, 0x3F},
    {0x3F, 0x15, 0x15}, {0x3F, 0x15, 0x3F}, {0x3F, 0x3F, 0x15}, {0x3F, 0x3F, 0x3F},
};
constexpr uint8_t kGreyRamp[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                   0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
// Component levels from lowest to highest for each of the nine wheels.
constexpr uint8_t kWheelLevels[9][5] = {
    {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F},
    {0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
};
// Step i of a wheel (blue, magenta, red, yellow, green, cyan and back) as level
// numbers of red, green and blue.
constexpr uint8_t kWheelSteps[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};

constexpr uint8_t kBlankCharacter = 0x20;
constexpr uint8_t kLightGreyOnBlack = 0x07;

}  // namespace

void Vga::loadDefaultDac(bool vga256) {
    dac_.fill(DacColour{});
    if (!vga256) {
        for (int i = 0; i < 64; ++i)
            dac_[i] = egaColour(i);
        return;
    }
    for (int i = 0; i < 16; ++i) {
        dac_[i] = kCgaColours[i];
        dac_[16 + i] = {kGreyRamp[i], kGreyRamp[i], kGreyRamp[i]};
    }
    for (int wheel = 0; wheel < 9; ++wheel) {
        for (int step = 0; step < 24; ++step) {
            const uint8_t* level = kWheelLevels[wheel];
            const uint8_t* rgb = kWheelSteps[step];
            dac_[32 + wheel * 24 + step] = {level[rgb[0]], level[rgb[1]], level[rgb[2]]};
        }
    }
}

void Vga::setMode(uint8_t mode) {
    constexpr uint8_t kKeepMemory = 0x80;
    const uint8_t number = mode & ~kKeepMemory;
    const ModeTable* table = nullptr;
    for (const ModeTable& m : kModes)
        if (m.mode == number)
            table = &m;
    if (!table)
        return;

    // Programmed the way the BIOS does it: sequencer held in reset around the
    // clock change, CRTC unlocked first, palette handed back to the display last.
    outw(kSequencerIndex, 0x0100);
    out(kMiscOutputWrite, table->misc);
    for (size_t i = 1; i < table->seq.size(); ++i)
        outw(kSequencerIndex, uint16_t(i | table->seq[i] << 8));
    outw(kSequencerIndex, uint16_t(table->seq[0] << 8));
    outw(kCrtcIndex, uint16_t(0x11 | (crtc_[0x11] & 0x7F) << 8));
    for (size_t i = 0; i < table->crtc.size(); ++i)
        outw(kCrtcIndex, uint16_t(i | table->crtc[i] << 8));
    for (size_t i = 0; i < table->gc.size(); ++i)
        outw(kGraphicsIndex, uint16_t(i | table->gc[i] << 8));
    in(kInputStatus1);
    for (size_t i = 0; i < table->attr.size(); ++i) {
        out(kAttributeIndexData, uint8_t(i));
        out(kAttributeIndexData, table->attr[i]);
    }
    out(kAttributeIndexData, 0x20);

    pelMask_ = 0xFF;
    loadDefaultDac(table->dac == DefaultDac::Vga256);
    dacWriteIndex_ = dacReadIndex_ = 0;
    dacWriteComponent_ = dacReadComponent_ = 0;

    if (!(mode & kKeepMemory)) {
        if (table->text) {
            for (size_t i = 0; i + 1 < text_.size(); i += 2) {
                text_[i] = kBlankCharacter;
                text_[i + 1] = kLightGreyOnBlack;
            }
        } else {
            std::fill(planes_.begin(), planes_.end(), uint8_t(0));
        }
    }
    mode_ = number;
    setTextCursor({});
    pictureChanged();
}

}  // namespace vx
