#pragma once
#include <cstdint>

namespace vx {

struct Tracker;

constexpr uint8_t kNoMark = 0xFF;

// The block being marked with Space in the pattern editor.
struct BlockState {
    uint8_t markStart = kNoMark;  // first row marked, or kNoMark
    uint8_t markEnd = 0;          // the cursor row at the last mark update
};

bool markingUnderWay(const Tracker& t);
// Ends a marking without a message (a new octave does this).
void endMarking(Tracker& t);

// Shows "All right" in the status line and ends any block marking.
void showAllRight(Tracker& t);
// Shows "aborted" and ends any block marking.
void showAborted(Tracker& t);

// Space in the pattern editor: starts a marking at the row, or aborts one.
void markKey(Tracker& t);
// The cursor moved while marking: the mark follows it.
void markFollow(Tracker& t);

// The release commands of the five block buttons.
void cut(Tracker& t);
void copy(Tracker& t);
void paste(Tracker& t);
void halfToneUp(Tracker& t);
void halfToneDown(Tracker& t);

}  // namespace vx
