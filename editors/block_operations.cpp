#include "editors/block_operations.h"

#include "screen/status_line.h"
#include "shell/dialogs.h"
#include "shell/tracker.h"

namespace vx {

bool markingUnderWay(const Tracker& t) { return t.block.markStart != kNoMark; }

void endMarking(Tracker& t) { t.block.markStart = kNoMark; }

void showAllRight(Tracker& t) {
    showStatus(t, kAllRightMessage);
    endMarking(t);
}

void showAborted(Tracker& t) {
    showStatus(t, kAbortedMessage);
    endMarking(t);
}

// Not built yet: does nothing.
void markKey(Tracker&) {}
void markFollow(Tracker&) {}
void cut(Tracker&) {}
void copy(Tracker&) {}
void paste(Tracker&) {}
void halfToneUp(Tracker&) {}
void halfToneDown(Tracker&) {}

}  // namespace vx
