#include "platform/retrace_report.h"

namespace vx {

bool RetraceReport::read(uint64_t nowNs, uint64_t begun, bool live, uint64_t frameNs) {
    const bool pausedTooLong = !started_ || nowNs < lastReadNs_ || nowNs - lastReadNs_ > kPollingGapFrames * frameNs;
    // A count that went back (the timing was reprogrammed) or a long pause:
    // nothing is owed, the live bit speaks.
    if (pausedTooLong || begun < reported_) {
        const bool newRetrace = live && (!started_ || begun != reported_ || !lastShowed_);
        started_ = true;
        reported_ = begun;
        lastReadNs_ = nowNs;
        if (newRetrace)
            ++shownCount_;
        lastShowed_ = live;
        return live;
    }
    lastReadNs_ = nowNs;
    if (begun - reported_ > kMostOwed)
        reported_ = begun - kMostOwed;

    bool show;
    if (begun == reported_) {
        // Every retrace so far has been shown: the live bit, which is still
        // up while the retrace last shown lasts.
        show = live && lastShowed_;
    } else if (lastShowed_) {
        // The bit falls once between two shown retraces.
        show = false;
    } else {
        ++reported_;
        ++shownCount_;
        show = true;
    }
    lastShowed_ = show;
    return show;
}

}  // namespace vx
