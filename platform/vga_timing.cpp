// The beam: where the CRTC is in its frame at the clock's current time.
#include <algorithm>

#include "platform/vga.h"

namespace vx {

using namespace vga;

namespace {

constexpr uint64_t kNsPerSecond = 1'000'000'000;

// Misc output bits 2-3 pick the crystal; the two external selections are
// taken as the two standard ones.
constexpr uint32_t kDotClocksHz[4] = {25'175'000, 28'322'000, 25'175'000, 28'322'000};

constexpr uint8_t kClockingEightDots = 0x01;
constexpr uint8_t kClockingHalfDotClock = 0x08;

// A 10-bit vertical value: low byte in `reg`, bit 8 and bit 9 in overflow registers.
int vertical(const Vga& vga, int reg, int bit8Reg, int bit8, int bit9Reg, int bit9) {
    return vga.crtc(reg) | ((vga.crtc(bit8Reg) >> bit8) & 1) << 8 | ((vga.crtc(bit9Reg) >> bit9) & 1) << 9;
}

// Dots elapsed at `ns`, without overflowing for any plausible uptime.
uint64_t dotsAt(uint64_t ns, uint32_t hz) {
    return ns / kNsPerSecond * hz + ns % kNsPerSecond * hz / kNsPerSecond;
}

// The first nanosecond at which `dots` dots have elapsed.
uint64_t nsAtDots(uint64_t dots, uint32_t hz) {
    return dots / hz * kNsPerSecond + (dots % hz * kNsPerSecond + hz - 1) / hz;
}

struct Beam {
    uint64_t frame;
    int line;
    int character;
};

Beam beamAt(const CrtTiming& t, uint64_t ns) {
    const uint64_t dots = dotsAt(ns, t.dotClockHz);
    const uint64_t inFrame = dots % t.dotsPerFrame();
    return {dots / t.dotsPerFrame(), int(inFrame / t.dotsPerLine()),
            int(inFrame % t.dotsPerLine() / t.dotsPerCharacter)};
}

bool inRetrace(const CrtTiming& t, int line) {
    return (line >= t.retraceStartLine && line < t.retraceEndLine) || line < t.retraceEndLine - t.linesPerFrame;
}

// Retraces that have begun up to the beam's position, counted from time 0.
uint64_t retracesBegunBy(const CrtTiming& t, const Beam& beam) {
    return beam.frame + (beam.line >= t.retraceStartLine ? 1 : 0);
}

}  // namespace

CrtTiming Vga::timing() const {
    CrtTiming t;
    const uint8_t clocking = seq_[kSeqClockingMode];
    t.dotClockHz = kDotClocksHz[(misc_ >> 2) & 3];
    t.dotsPerCharacter = ((clocking & kClockingEightDots) ? 8 : 9) * ((clocking & kClockingHalfDotClock) ? 2 : 1);
    t.charactersPerLine = crtc(0x00) + 5;
    t.displayCharacters = crtc(0x01) + 1;
    t.linesPerFrame = vertical(*this, 0x06, 0x07, 0, 0x07, 5) + 2;
    t.displayLines = vertical(*this, 0x12, 0x07, 1, 0x07, 6) + 1;
    // A retrace programmed past the end of the frame would never come; it is
    // clamped to the last line so that a program waiting for it does not hang.
    t.retraceStartLine = std::min(vertical(*this, 0x10, 0x07, 2, 0x07, 7), t.linesPerFrame - 1);
    // Retrace ends at the next line whose low four bits match register 11h.
    const int endBits = crtc(0x11) & 0x0F;
    const int length = (endBits - t.retraceStartLine) & 0x0F;
    t.retraceEndLine = t.retraceStartLine + (length ? length : 16);
    return t;
}

bool Vga::inVerticalRetrace() const {
    const CrtTiming t = timing();
    return inRetrace(t, beamAt(t, clock_.nowNs()).line);
}

uint64_t Vga::nextRetraceStartNs() const {
    const CrtTiming t = timing();
    const uint64_t now = clock_.nowNs();
    const Beam beam = beamAt(t, now);
    uint64_t startDots = beam.frame * t.dotsPerFrame() + uint64_t(t.retraceStartLine) * t.dotsPerLine();
    if (nsAtDots(startDots, t.dotClockHz) <= now)
        startDots += t.dotsPerFrame();
    return nsAtDots(startDots, t.dotClockHz);
}

uint64_t Vga::retracesBegun() const {
    const CrtTiming t = timing();
    return retracesBegunBy(t, beamAt(t, clock_.nowNs()));
}

bool Vga::retraceOwed() const {
    const CrtTiming t = timing();
    const uint64_t now = clock_.nowNs();
    return retraceReport_.owes(now, retracesBegunBy(t, beamAt(t, now)), nsAtDots(t.dotsPerFrame(), t.dotClockHz));
}

uint8_t Vga::inputStatus1() {
    attrExpectsData_ = false;
    const CrtTiming t = timing();
    const uint64_t now = clock_.nowNs();
    const Beam beam = beamAt(t, now);
    const uint64_t frameNs = nsAtDots(t.dotsPerFrame(), t.dotClockHz);
    uint8_t status = 0;
    if (retraceReport_.read(now, retracesBegunBy(t, beam), inRetrace(t, beam.line), frameNs))
        status |= kStatusVerticalRetrace;
    if (beam.line >= t.displayLines || beam.character >= t.displayCharacters)
        status |= kStatusDisplayDisabled;
    return status;
}

}  // namespace vx
