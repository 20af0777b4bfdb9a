#pragma once
#include <cstdint>
#include <vector>

#include "files/byte_reader.h"
#include "song/song.h"

namespace vx {

// The pattern section of a packed module: every track (the 64 events of one
// channel of one pattern, track t = pattern * 9 + channel) equal to an earlier
// track is stored once, and runs of empty events shrink to one byte.
//
//   track map      n x u16, entry t = the track whose contents track t takes
//   stored count   u16
//   stored tracks  u16 track number, then coded events until 64 rows are filled:
//                  00h-7Fh  first byte of a non-empty event, two more follow
//                  81h-C0h  that many minus 80h empty events

constexpr int kTrackRows = kRowsPerPattern;
constexpr size_t kTrackBytes = kTrackRows * kEventBytes;  // 192
constexpr int kMaxTracks = kPatternCount * kTrackCount;   // 576
constexpr uint8_t kEmptyRunBase = 0x80;

struct PackedPatterns {
    std::vector<uint8_t> bytes;     // the whole section, ready to follow the header
    uint32_t storedTrackBytes = 0;  // track numbers and coded events, without map and count
    uint16_t storedTracks = 0;
};

// Whether patterns 0 to `highestPattern` can be packed: the coding tells an
// event from a run by its first byte (the parameter), so that byte must be
// below 80h in every non-empty event.
bool canPackPatterns(const Song& song, int highestPattern);

// Packs patterns 0 to `highestPattern` (0..63). Events whose parameter is 80h
// or more come out as they are, which no reader can tell from a run: check
// canPackPatterns first.
PackedPatterns packPatterns(const Song& song, int highestPattern);

// How much smaller the stored tracks are than the plain patterns, in percent,
// 0 when they are larger: 100 - floor(100 * stored / ((H + 1) * 1728)).
int packingEfficiency(uint32_t storedTrackBytes, int highestPattern);

// What the unpacker met besides a well-formed section.
struct UnpackReport {
    bool endedEarly = false;  // the section ended before its last track was complete
    bool damaged = false;     // run byte 80h, a run past row 63, a track number or map entry naming no track
};

// Reads a section written for highest pattern `storedHighestPattern` (as the
// header says, 0..255) into a song whose patterns are empty. Tracks beyond
// pattern 63 are read past and dropped; nothing outside the 64 patterns is
// ever written. Missing bytes of a section that ends early leave empty events.
UnpackReport unpackPatterns(ByteReader& in, int storedHighestPattern, Song& song);

}  // namespace vx
