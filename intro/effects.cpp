#include "intro/effects.h"

#include "intro/assets.h"
#include "intro/vga_ports.h"

namespace vx::intro {

namespace {

constexpr uint16_t kLogoStartAddress = kLogoTopLine * kBytesPerLine;  // 6400h

void writeLineByte(Machine& pc, int line, int byte, uint8_t colour) {
    pc.vga.writeMemory(uint32_t(line * kBytesPerLine + byte), colour);
}

// Keeps a bar colour inside the grey ramp, turning at its ends.
void bounceInLine(uint8_t& colour, int8_t& step) {
    if (colour <= kBarDarkest) {
        colour = kBarDarkest;
        step = 2;
    } else if (colour >= kBarBrightest) {
        colour = kBarBrightest;
        step = -2;
    }
}

}  // namespace

void drawIntroLogo(Machine& pc) {
    const LogoPicture& logo = logoPicture();
    for (int plane = 0; plane < 4; ++plane) {
        // In unchained memory, pixel x lives in plane x % 4 at byte x / 4, so each plane pass
        // writes every fourth logo pixel.
        setMapMask(pc, uint8_t(1 << plane));
        for (int row = 0; row < kLogoHeight; ++row)
            for (int b = 0; b < kLogoWidth / 4; ++b)
                writeLineByte(pc, kLogoTopLine + row, kLogoFirstByte + b,
                              logo[size_t(row * kLogoWidth + 4 * b + plane)]);
    }
}

void swayLogo(Machine& pc, EffectState& fx) {
    while (inRetrace(pc)) {
    }
    const uint16_t offset = swayTable()[fx.swayIndex];
    // With four pixels per byte, an offset of 161 moves the start by 40 bytes and leaves 1 pixel,
    // written below as panning value 2.
    const uint16_t start = uint16_t(kLogoStartAddress + offset / 4);
    writeIndexed(pc, kCrtcIndex, 0x0C, uint8_t(start >> 8));
    writeIndexed(pc, kCrtcIndex, 0x0D, uint8_t(start & 0xFF));
    while (!inRetrace(pc)) {
    }
    // The pixel panning is taken at the retrace, the start address at the
    // next frame's start: both land on the same frame.
    writeAttribute(pc, 0x33, uint8_t((offset % 4) * 2));
    // Wraps from 255 to 0, cycling through the sway table.
    ++fx.swayIndex;
}

void selectPlanePair(Machine& pc, EffectState& fx) {
    pc.outw(kSequencerIndex, fx.planePair);
    // The XOR flips the mask byte between 0Ah and 05h, so the frames alternate between planes 1
    // and 3 and planes 0 and 2.
    fx.planePair ^= 0x0F00;
}

void drawPlasma(Machine& pc, EffectState& fx) {
    const std::array<uint8_t, 320>& sine = plasmaSine();
    auto A = [&sine](int i) { return int(sine[size_t(i & 0xFF)]); };
    auto B = [&sine](int i) { return int(sine[size_t((i & 0xFF) + 64)]); };
    for (int y = 0; y < kPlasmaRows; ++y) {
        // Row offsets differ per row. The four table terms can sum past 255 and are reduced modulo
        // 256.
        const int a = A(fx.p1 + y), b = B(fx.p2 + y);
        for (int x = 0; x < kLowerWindowBytes; ++x) {
            const int v = (A(x + a) + A(y + b) + A(y + b + x + fx.p3) + B(2 * y + b + fx.p4)) & 0xFF;
            const uint8_t colour = v / 2 == 0 ? 1 : uint8_t(v / 2);  // colour 0 is the stamp's
            writeLineByte(pc, 2 * y, x, colour);
            writeLineByte(pc, 2 * y + 1, x, colour);
        }
    }
    ++fx.p1;
    ++fx.p2;
    // The phases change at different speeds and in different directions, so the pattern never
    // simply repeats a shift.
    fx.p3 = uint8_t(fx.p3 + 2);
    --fx.p4;
}

void drawBar(Machine& pc, int line, uint8_t startColour, int8_t step) {
    setMapMask(pc, 0x0F);
    uint8_t colour = startColour;
    writeLineByte(pc, line, 0, colour);
    // Each byte after the first steps and bounces the colour, so one line shows a grey ramp
    // running back and forth.
    for (int b = 1; b < kLowerWindowBytes; ++b) {
        colour = uint8_t(colour + step);
        bounceInLine(colour, step);
        writeLineByte(pc, line, b, colour);
    }
}

void drawBars(Machine& pc, EffectState& fx) {
    drawBar(pc, kUpperBarLine, fx.barColour, fx.barStep);
    // The uint8_t wraps the difference, so 239 gives 224 and 224 gives 239.
    drawBar(pc, kLowerBarLine, uint8_t(207 - fx.barColour), fx.barStep);  // mirrored within E0h-EFh
    fx.barColour = uint8_t(fx.barColour + fx.barStep);
    // Stepping by 2 from EFh reaches E1h and then DFh, which is pinned to E0h. Climbing through
    // even values reaches F0h, which is pinned to EFh.
    if (fx.barColour <= kBarDarkest) {
        fx.barColour = kBarDarkest;
        fx.barStep = 2;
    }
    if (fx.barColour >= 0xF0) {
        fx.barColour = kBarBrightest;
        fx.barStep = -2;
    }
}

void drawCreditStamp(Machine& pc) {
    drawCreditStamp(pc, creditStamp());
}

void drawCreditStamp(Machine& pc, const CreditStamp& stamp) {
    for (int c = 1; c <= kStampColumns; ++c) {
        const int pixel = kStampLeftPixel + c - 1;
        // Each stamp column is a single pixel, so only its plane is enabled before its rows are
        // written with colour 0.
        setMapMask(pc, uint8_t(1 << (pixel % 4)));
        for (int r = 0; r < kStampRows; ++r)
            if (stampBit(stamp, r, c))
                writeLineByte(pc, kStampTopLine + r, pixel / 4, 0);
    }
}

}  // namespace vx::intro
