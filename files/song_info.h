#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "song/song.h"

namespace vx {

struct UsedInstrument {
    int number = 0;    // 1..26, shown as A..Z
    std::string name;  // code page 437 bytes, name blanks (FFh) as spaces, trailing ones cut
};

// A song in brief, for listing it outside the tracker.
struct SongInfo {
    std::string name;  // code page 437 bytes up to the terminator, at most 23
    std::string author;
    int songLength = 0;                           // order entries played
    std::vector<int> patternsUsed;                // distinct patterns the order table plays, ascending
    std::vector<UsedInstrument> instrumentsUsed;  // instruments named by events of those patterns, ascending
    int eventCount = 0;                           // non-empty events in those patterns
};

SongInfo summarizeSong(const Song& song);

}  // namespace vx
