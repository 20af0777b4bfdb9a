#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "song/song.h"

namespace vx {

// Where the editors stood when a change was made: undo and redo bring the
// view back there.
struct UndoView {
    uint8_t orderPosition = 0;
    uint8_t row = 0;
    uint8_t cursorColumn = 0;
    uint8_t focus = 0;  // Focus as a number, so this file needs nothing of the shell
    uint8_t currentInstrument = 0;
    uint8_t instrumentColumn = 0;
    bool operator==(const UndoView&) const = default;
};

// The history of changes to the song, for undo and redo.
//
// The history keeps a copy of the song as it was after the last recorded
// change. Recording compares the song with that copy piece by piece (the
// name, the author, each instrument, the song length, the order table, each
// pattern) and keeps, for every piece that differs, only its old bytes. Undo
// exchanges those bytes with the song's, so the same bytes then serve the
// redo: one copy per changed piece, whichever way the step was last taken.
//
// Memory is bounded by a number of steps and a number of bytes; the oldest
// steps go first. The largest possible step (every pattern changed) is about
// 110 KB, so even the byte bound holds more than 256 of those.
class UndoHistory {
  public:
    static constexpr size_t kMaxSteps = 1024;
    static constexpr size_t kMaxBytes = size_t(32) << 20;

    UndoHistory();

    // Starts a new history from the song as it is (a loaded or a new song),
    // which counts as saved.
    void reset(const Song& song);

    // Names the change the next recording will find. Changes with the same
    // label and the same non-zero merge key that follow each other become one
    // step (the characters typed into one field while it stays active).
    void name(const char* label, uint32_t mergeKey = 0);

    // Compares the song with the history's copy and records what changed as
    // one step with the label named since the last recording (a generic one
    // when none was). True when a step was recorded or merged.
    bool record(const Song& song, const UndoView& viewBefore);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }

    struct Taken {
        const char* label;
        UndoView view;
    };
    // Takes back the last step done, writing the old bytes into the song; the
    // caller holds whatever lock the song needs. Returns what it undid.
    Taken undo(Song& song);
    // Does the last step undone again.
    Taken redo(Song& song);

    // The song as it is now was saved to a file.
    void markSaved() { saved_ = static_cast<ptrdiff_t>(done_); }
    // True when the song is as it was last saved or loaded, with no recorded
    // change between: undo and redo can lead back to that state.
    bool atSavedState() const { return saved_ == static_cast<ptrdiff_t>(done_); }

    size_t stepCount() const { return steps_.size(); }
    size_t bytesHeld() const { return bytes_; }

  private:
    struct Piece {
        uint16_t region;
        std::vector<uint8_t> bytes;  // the region's content on the other side of the step
    };
    struct Step {
        const char* label;
        uint32_t mergeKey;
        UndoView view;
        std::vector<Piece> pieces;
        size_t bytes() const;
    };

    void exchange(Song& song, Step& step);
    void dropRedoSteps();
    void keepWithinBounds();
    std::span<uint8_t> shadowRegion(int region);

    std::vector<uint8_t> shadow_;  // the song after the last recorded step
    std::deque<Step> steps_;
    size_t done_ = 0;      // steps_[0, done_) are done, the rest undone
    ptrdiff_t saved_ = 0;  // done_ at the last save, or -1 when that state is gone
    size_t bytes_ = 0;     // bytes held by the steps
    const char* label_ = nullptr;
    uint32_t mergeKey_ = 0;
    bool mergeOpen_ = false;  // the last step may still take changes of the same label and key
};

// The label recorded for a change that no command named.
extern const char kUnnamedChange[];

}  // namespace vx
