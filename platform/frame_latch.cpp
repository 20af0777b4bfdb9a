/*
 * Decides at each program poll whether to scan out a new frame. Frames are kept in two buffers,
 * back_ on the program thread and ready_ behind the mutex, and are numbered so the presenter only
 * takes newer ones.
 */
#include "platform/frame_latch.h"

#include <algorithm>
#include <utility>

#include "platform/vga.h"
#include "platform/vga_registers.h"

namespace vx {

bool FrameLatch::retracePaced(const Vga& vga, uint64_t nowNs) {
    const RetraceReport& report = vga.retraceReport();
    // At 70 Hz a frame is about 14.3 ms, so a read up to about 28.6 ms old counts as paced. The
    // comparison of nowNs with the last read keeps the subtraction from wrapping.
    const double frameNs = 1e9 / std::max(1.0, vga.frameRateHz());
    return report.shown() > 0 && nowNs >= report.lastReadNs() &&
           double(nowNs - report.lastReadNs()) <= kRetracePacedFrames * frameNs;
}

bool FrameLatch::onPoll(const Vga& vga, PollKind, uint64_t nowNs) {
    const RetraceReport& report = vga.retraceReport();
    uint16_t start;
    if (retracePaced(vga, nowNs)) {
        if (report.shown() == latchedShown_)
            return false;
        latchedShown_ = report.shown();
        latchedBegun_ = vga.retracesBegun();
        // This frame takes the start address saved at the previous shown retrace, and the current
        // one is saved for the next.
        start = startAtRetrace_;
        startAtRetrace_ = vga.startAddress();
    } else {
        const uint64_t begun = vga.retracesBegun();
        if (begun == latchedBegun_)
            return false;
        latchedBegun_ = begun;
        start = startAtRetrace_ = vga.startAddress();
    }
    if (!pictureChangedSinceLatch(vga) && start == latchedStart_)
        return false;
    latch(vga, start);
    return true;
}

bool FrameLatch::pictureChangedSinceLatch(const Vga& vga) const {
    return vga.pictureVersion() != latchedVersion_;
}

void FrameLatch::latch(const Vga& vga, uint16_t startAddress) {
    latchedVersion_ = vga.pictureVersion();
    latchedStart_ = startAddress;
    vga.scanOut(back_.picture, startAddress);
    const int bytesPerLine = std::max(1, vga.crtc(vga::kCrtcOffset) * 2);
    back_.topLine = startAddress / bytesPerLine;
    back_.serial = ++serial_;
    // Scan-out happens outside the lock; only the swap is guarded.
    std::lock_guard lock(mutex_);
    std::swap(back_, ready_);
}

bool FrameLatch::takeNewer(LatchedFrame& frame) {
    std::lock_guard lock(mutex_);
    if (ready_.serial <= frame.serial)
        return false;
    // The presenter's older buffer goes back into ready_, so its lower serial keeps the same frame
    // from being handed over twice.
    std::swap(ready_, frame);
    return true;
}

}  // namespace vx
