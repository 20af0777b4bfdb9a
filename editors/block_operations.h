#pragma once
#include <array>
#include <cstdint>

#include "song/song.h"

namespace vx {

struct Tracker;

constexpr uint8_t kNoMark = 0xFF;

// The block being marked with Space in the pattern editor, and the three
// clipboards of the block buttons: one per scope, so that a copied track and
// a copied block do not replace each other. Loading or clearing a song leaves
// the clipboards alone.
struct BlockState {
    using TrackEvents = std::array<uint8_t, size_t(kRowsPerPattern) * kEventBytes>;

    uint8_t markStart = kNoMark;  // first row marked, or kNoMark
    uint8_t markEnd = 0;          // the cursor row at the last mark update

    std::array<uint8_t, kPatternBytes> patternClipboard{};  // the pattern's own layout
    TrackEvents trackClipboard{};                           // 64 events, row 0 first
    TrackEvents blockClipboard{};                           // first marked row first
    uint8_t blockLength = 0;                                // events in the block clipboard minus 1
    bool blockStored = false;                               // a block has been cut or copied since start-up
};

bool markingUnderWay(const Tracker& t);
// Ends a marking without a message (a new octave does this).
void endMarking(Tracker& t);

// Shows "All right" in the status line and ends any block marking.
void showAllRight(Tracker& t);
// Shows "aborted" and ends any block marking.
void showAborted(Tracker& t);
// Shows "Mark a block first !"; the marking, if any, is left alone.
void showMarkFirst(Tracker& t);

// Space in the pattern editor: starts a marking at the row, or aborts one.
void markKey(Tracker& t);
// The cursor moved while marking: the mark follows it.
void markFollow(Tracker& t);

// The release commands of the five block buttons. They act on the pattern at
// the editor's pattern-table position, in the scope of button 3, and only
// while the pattern editor has the focus.
void cut(Tracker& t);
void copy(Tracker& t);
void paste(Tracker& t);
void halfToneUp(Tracker& t);
void halfToneDown(Tracker& t);

}  // namespace vx
