#pragma once
#include <cstdint>
#include <mutex>

#include "platform/poll_hook.h"
#include "platform/vga_frame.h"

namespace vx {

class Vga;

// A frame as the monitor shows it: the picture scanned out whole at one
// moment, so start address, panning, line compare, palette and memory all
// belong to the same frame; and the virtual-screen line at its top, which a
// host needs to map a free pointer onto the picture.
struct LatchedFrame {
    Frame picture;
    int topLine = 0;
    uint64_t serial = 0;  // counts the frames latched
};

// Latches the VGA's picture once per frame at the program's polls and hands
// it to a presenter on another thread.
//
// A program that paces itself by the retrace (it reads the status register)
// gets a frame latched at its first poll after each retrace it was shown, as
// the adapter does it: the start address as it stood at the retrace before
// (the CRTC takes it when the retrace begins), panning, palette and memory as
// they stand (the intro writes the start address before the retrace and the
// panning after it; both then show in the same frame). A program that does
// not watch the retrace has its picture latched whole at its first poll after
// each retrace begins. Either way only a changed picture is latched again.
class FrameLatch {
  public:
    // A program counts as pacing itself by the retrace while its last status
    // read is at most this many frames old.
    static constexpr double kRetracePacedFrames = 2.0;
    static bool retracePaced(const Vga& vga, uint64_t nowNs);

    // Program side: called at each poll before it is answered. True when a
    // new frame was latched.
    bool onPoll(const Vga& vga, PollKind kind, uint64_t nowNs);
    // Whether the picture changed since the last latch: a host that sleeps
    // should wake at the next retrace to latch it.
    bool pictureChangedSinceLatch(const Vga& vga) const;

    // Presenter side: swaps in the newest frame when one came after
    // `frame.serial`; false when there is nothing new.
    bool takeNewer(LatchedFrame& frame);

  private:
    void latch(const Vga& vga, uint16_t startAddress);

    // Program thread only.
    LatchedFrame back_;
    uint64_t latchedShown_ = 0;
    uint64_t latchedBegun_ = ~0ull;
    uint64_t latchedVersion_ = ~0ull;
    uint16_t latchedStart_ = 0;
    uint16_t startAtRetrace_ = 0;  // the start address taken at the last retrace shown
    uint64_t serial_ = 0;

    mutable std::mutex mutex_;
    LatchedFrame ready_;  // guarded by mutex_
};

}  // namespace vx
