#pragma once
#include <cstdint>

namespace vx {

// What bit 3 of input status 1 tells a program that polls for the vertical
// retrace. The live bit is up for only two scan lines (about 64 us); a host
// thread that runs late (preempted, a long sleep, a slow frame of work) would
// miss whole retraces and the program would lose frames. So a retrace that
// began and ended between two reads is still owed to the program: a later read
// shows it once, with a read that shows the bit low before each owed one so
// that a "wait while set, then wait until set" loop counts every frame. The
// count of shown retraces thus follows the wall clock without drift.
//
// Only a program that keeps polling is owed anything: after a longer pause
// between reads (the program did something else) the report starts afresh
// from the live bit, and the backlog never exceeds a few frames, so a late
// host catches up in a short burst at most.
class RetraceReport {
  public:
    // Reads further apart than this many frames start afresh.
    static constexpr uint64_t kPollingGapFrames = 4;
    // At most this many retraces are ever owed.
    static constexpr uint64_t kMostOwed = 3;

    // One read of the status register at `nowNs`: `begun` is the number of
    // retraces that have begun since the clock started, `live` whether the
    // beam is in the retrace now, `frameNs` the length of a frame.
    bool read(uint64_t nowNs, uint64_t begun, bool live, uint64_t frameNs);

    // Whether a read at `nowNs` would show a retrace that is owed (one that
    // began since the last shown, while the program kept polling).
    bool owes(uint64_t nowNs, uint64_t begun, uint64_t frameNs) const {
        return started_ && begun > reported_ && nowNs >= lastReadNs_ &&
               nowNs - lastReadNs_ <= kPollingGapFrames * frameNs;
    }

    // Retraces shown to the program so far (each counted once).
    uint64_t shown() const { return shownCount_; }
    // Whether the last read showed the bit set.
    bool lastReadShowedRetrace() const { return lastShowed_; }
    // The time of the last read.
    uint64_t lastReadNs() const { return lastReadNs_; }

  private:
    bool started_ = false;
    uint64_t reported_ = 0;  // the number of the latest retrace shown or given up
    uint64_t lastReadNs_ = 0;
    bool lastShowed_ = false;
    uint64_t shownCount_ = 0;
};

}  // namespace vx
