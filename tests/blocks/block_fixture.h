#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "editors/block_operations.h"
#include "editors/pattern_editor.h"
#include "screen/status_line.h"
#include "shell/tracker.h"
#include "support/tracker_rig.h"
#include "ui/ui_fixture.h"

namespace vx::test {

// A recognisable event for every cell: the parameter gives the row, the
// instrument the track, so a cell that lands in the wrong place shows.
inline Event signature(int row, int track) {
    return {uint8_t(1 + (row * 9 + track) % 12), uint8_t(row % 8), uint8_t(1 + track * 3 % 26), uint8_t(track % 10),
            uint8_t(row)};
}

// A tracker driven directly, whose 64 patterns sit between two guard zones
// and are all filled, so a read or write outside the edited pattern (or
// outside the song) shows. The edited pattern is kEdited, at position 0.
class BlockTest : public testing::Test {
  protected:
    static constexpr size_t kGuardBytes = 4096;
    static constexpr uint8_t kGuardFill = 0xA5;
    static constexpr int kEdited = 5;

    BlockTest() : memory_(2 * kGuardBytes + kPatternCount * kPatternBytes, kGuardFill) {
        rig.pc().vga.setMode(0x12);
        for (int p = 0; p < kPatternCount; ++p) {
            uint8_t* block = memory_.data() + kGuardBytes + size_t(p) * kPatternBytes;
            t().song.patterns[size_t(p)] = block;
            for (size_t i = 0; i < kPatternBytes; ++i)
                block[i] = uint8_t(p * 31 + i * 7 + 3);
        }
        t().song.orderTable[0] = kEdited;
        fillWithSignatures(kEdited);
        t().song.edited = 0;
    }

    Tracker& t() { return rig.tracker; }
    const Vga& vga() { return rig.pc().vga; }

    void fillWithSignatures(int pattern) {
        for (int r = 0; r < kRowsPerPattern; ++r)
            for (int k = 0; k < kTrackCount; ++k)
                t().song.setEvent(pattern, r, k, signature(r, k));
    }
    Event at(int row, int track) { return t().song.event(kEdited, row, track); }
    std::vector<uint8_t> pattern(int p) { return {t().song.pattern(p), t().song.pattern(p) + kPatternBytes}; }
    std::vector<std::vector<uint8_t>> allPatterns() {
        std::vector<std::vector<uint8_t>> all;
        for (int p = 0; p < kPatternCount; ++p)
            all.push_back(pattern(p));
        return all;
    }
    bool guardsIntact() const {
        const auto isGuard = [](uint8_t b) { return b == kGuardFill; };
        return std::all_of(memory_.begin(), memory_.begin() + kGuardBytes, isGuard) &&
               std::all_of(memory_.end() - kGuardBytes, memory_.end(), isGuard);
    }
    // Every pattern but `changed` is as it was, and nothing outside the song was written.
    void expectOnlyPatternChanged(const std::vector<std::vector<uint8_t>>& before, int changed) {
        EXPECT_TRUE(guardsIntact());
        for (int p = 0; p < kPatternCount; ++p)
            if (p != changed) {
                EXPECT_EQ(pattern(p), before[size_t(p)]) << "pattern " << p;
            }
    }

    void setScope(PatternScope scope) { t().input.scope = scope; }
    void cursorTo(int row, int track) {
        t().editor.row = uint8_t(row);
        t().editor.cursorColumn = uint8_t(5 * track);
    }
    // Space at `from`, then the cursor moves to `to` (row and track) and the mark follows.
    void markBlock(int fromRow, int toRow, int track) { markBlock(fromRow, track, toRow, track); }
    void markBlock(int fromRow, int fromTrack, int toRow, int toTrack) {
        endMarking(t());
        cursorTo(fromRow, fromTrack);
        markKey(t());
        cursorTo(toRow, toTrack);
        markFollow(t());
    }
    bool statusShows(const char* message) { return test::statusShows(vga(), message); }

    TrackerRig rig;

  private:
    std::vector<uint8_t> memory_;
};

inline constexpr char kAllRight[] = "All right                       ";
inline constexpr char kAborted[] = "aborted                         ";
inline constexpr char kMarkFirst[] = "Mark a block first !            ";

inline std::string markMessage(int track, int start, int end) {
    char text[40];
    std::snprintf(text, sizeof text, "Mark track #%02d from %02d to %02d    ", track, start, end);
    return text;
}

using Operation = void (*)(Tracker&);

struct NamedOperation {
    const char* name;
    Operation run;
};

inline const NamedOperation kOperations[] = {
    {"cut", cut}, {"copy", copy}, {"paste", paste}, {"halfToneUp", halfToneUp}, {"halfToneDown", halfToneDown},
};

inline const char* scopeName(PatternScope scope) {
    switch (scope) {
        case PatternScope::Pattern:
            return "pattern";
        case PatternScope::Track:
            return "track";
        case PatternScope::Block:
            return "block";
    }
    return "?";
}

inline constexpr PatternScope kScopes[] = {PatternScope::Pattern, PatternScope::Track, PatternScope::Block};

}  // namespace vx::test
