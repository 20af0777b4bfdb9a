#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/retrace_report.h"
#include "platform/vga_frame.h"
#include "platform/vga_registers.h"

namespace vx {

// One DAC entry: three 6-bit components.
struct DacColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const DacColour&) const = default;
};

// The text cursor of page 0 as the video BIOS keeps it.
struct TextCursor {
    uint8_t row = 0;
    uint8_t column = 0;
    bool operator==(const TextCursor&) const = default;
};

// The beam timing that the dot clock, the sequencer and the CRTC programme.
// Lines count scan lines; characters count character clocks.
struct CrtTiming {
    uint32_t dotClockHz = 0;
    int dotsPerCharacter = 0;   // master clocks per character clock
    int charactersPerLine = 0;  // horizontal total
    int displayCharacters = 0;  // horizontal display end
    int linesPerFrame = 0;      // vertical total
    int displayLines = 0;       // vertical display end
    int retraceStartLine = 0;
    int retraceEndLine = 0;  // exclusive; may pass linesPerFrame and wrap into the next frame

    uint64_t dotsPerLine() const { return uint64_t(charactersPerLine) * dotsPerCharacter; }
    uint64_t dotsPerFrame() const { return dotsPerLine() * linesPerFrame; }
    double lineRateHz() const { return double(dotClockHz) / double(dotsPerLine()); }
    double frameRateHz() const { return double(dotClockHz) / double(dotsPerFrame()); }
};

// The VGA adapter: four 64 KiB planes behind the A000h window, the text buffer
// at B800h, the register files reached through I/O ports, the DAC, the beam
// timing (from a Clock) and the scan-out of the displayed picture.
class Vga {
  public:
    static constexpr int kPlanes = 4;
    static constexpr uint32_t kPlaneSize = 0x10000;
    static constexpr uint32_t kTextMemorySize = 0x8000;  // the B800h window
    static constexpr int kAttributePaletteSize = 17;     // 16 palette registers + overscan

    // Ports, registers and bits: platform/vga_registers.h.

    explicit Vga(const Clock& clock);

    // --- I/O ports ---------------------------------------------------------
    void out(uint16_t port, uint8_t value);
    // `out dx, ax`: the low byte goes to `port`, the high byte to `port + 1`.
    void outw(uint16_t port, uint16_t value);
    uint8_t in(uint16_t port);

    // --- Memory --------------------------------------------------------------
    // The 64 KiB window at A000h, through the sequencer and graphics controller.
    uint8_t readMemory(uint32_t offset);
    void writeMemory(uint32_t offset, uint8_t value);
    // Character/attribute pairs of the colour text screen at B800h.
    uint8_t* textMemory() { return text_.data(); }
    const uint8_t* textMemory() const { return text_.data(); }

    // --- Video BIOS ----------------------------------------------------------
    // Modes 03h, 12h and 13h; bit 7 keeps video memory. Other modes are ignored.
    void setMode(uint8_t mode);
    uint8_t mode() const { return mode_; }
    // 16 attribute palette registers, then the overscan register.
    void setAllPaletteRegisters(const uint8_t regs[kAttributePaletteSize]);
    TextCursor textCursor() const { return cursor_; }
    void setTextCursor(TextCursor cursor);

    // --- Beam timing ---------------------------------------------------------
    CrtTiming timing() const;
    double frameRateHz() const { return timing().frameRateHz(); }
    bool inVerticalRetrace() const;
    // The first instant after now at which the vertical retrace begins.
    uint64_t nextRetraceStartNs() const;
    // Retraces begun since the clock started: the frame count of the wall clock.
    uint64_t retracesBegun() const;
    // What reads of input status 1 have shown a polling program: owed retraces
    // included, so a late host never makes it lose a frame.
    const RetraceReport& retraceReport() const { return retraceReport_; }
    // Whether the next status read would show a retrace the program missed.
    bool retraceOwed() const;

    // --- Picture -------------------------------------------------------------
    // Moves whenever something that can change the displayed picture changes.
    uint64_t pictureVersion() const { return pictureVersion_; }
    // The displayed picture, one row per scan line.
    void scanOut(Frame& frame) const;
    // The same with a start address latched earlier (the CRTC takes the start
    // address at the retrace, everything else as it scans).
    void scanOut(Frame& frame, uint16_t startAddress) const;
    // CRTC registers 0Ch and 0Dh.
    uint16_t startAddress() const {
        return uint16_t(crtc_[vga::kCrtcStartAddressHigh] << 8 | crtc_[vga::kCrtcStartAddressLow]);
    }
    // Planar 16-colour memory as a plain picture (byte addressing, no panning,
    // no split), through the attribute palette and the DAC.
    void renderPlanes(Frame& frame, int width, int height, uint32_t startAddress, int bytesPerLine) const;

    // --- Inspection ----------------------------------------------------------
    uint8_t misc() const { return misc_; }
    uint8_t seq(int index) const { return seq_.at(index); }
    uint8_t gc(int index) const { return gc_.at(index); }
    uint8_t crtc(int index) const { return crtc_.at(index); }
    uint8_t attr(int index) const { return attr_.at(index); }
    DacColour dac(int index) const { return dac_.at(index); }
    uint8_t pelMask() const { return pelMask_; }
    uint8_t latch(int plane) const { return latches_.at(plane); }
    const uint8_t* plane(int p) const { return planes_.data() + size_t(p) * kPlaneSize; }

  private:
    // Which planes a host access reaches, and at which address inside them.
    struct HostAccess {
        uint32_t address;
        uint8_t planes;
    };
    HostAccess hostAccess(uint32_t offset) const;
    uint8_t* planeData(int p) { return planes_.data() + size_t(p) * kPlaneSize; }

    void writeSequencer(uint8_t value);
    void writeGraphics(uint8_t value);
    void writeCrtc(uint8_t value);
    void writeAttribute(uint8_t value);
    void writeDacData(uint8_t value);
    uint8_t readDacData();
    uint8_t inputStatus1();
    void pictureChanged() { ++pictureVersion_; }

    void loadDefaultDac(bool vga256);

    const Clock& clock_;
    std::vector<uint8_t> planes_;
    std::vector<uint8_t> text_;
    std::array<uint8_t, kPlanes> latches_{};

    uint8_t misc_ = 0;
    uint8_t seqIndex_ = 0;
    std::array<uint8_t, 5> seq_{};
    uint8_t gcIndex_ = 0;
    std::array<uint8_t, 9> gc_{};
    uint8_t crtcIndex_ = 0;
    std::array<uint8_t, 25> crtc_{};
    uint8_t attrIndex_ = 0;  // bit 5 is the palette address source
    bool attrExpectsData_ = false;
    std::array<uint8_t, 21> attr_{};

    std::array<DacColour, 256> dac_{};
    uint8_t pelMask_ = 0xFF;
    uint8_t dacWriteIndex_ = 0;
    uint8_t dacReadIndex_ = 0;
    int dacWriteComponent_ = 0;
    int dacReadComponent_ = 0;
    std::array<uint8_t, 3> dacPending_{};
    bool dacLastAccessRead_ = false;

    uint8_t mode_ = 0;
    TextCursor cursor_;
    uint64_t pictureVersion_ = 0;
    RetraceReport retraceReport_;
};

}  // namespace vx
