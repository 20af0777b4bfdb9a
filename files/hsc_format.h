#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "song/song.h"

namespace vx {

// Where the parts of a HSC song sit in its file.
namespace hsc_layout {
constexpr size_t kInstrumentRecordBytes = 12;  // the first 11 are register bytes
constexpr int kInstrumentsRead = 26;           // the file holds more; the tracker has 26
constexpr size_t kOrderListOffset = 1536;
constexpr int kOrderListEntries = 51;
constexpr size_t kPatternsOffset = kOrderListOffset + kOrderListEntries;   // 1587
constexpr size_t kPatternRecordBytes = kRowsPerPattern * kTrackCount * 2;  // 1152: a note and a command byte per cell
constexpr uint8_t kLastPlayedPattern = 49;                                 // a higher order entry ends the song
}  // namespace hsc_layout

// Every byte a HSC song can use: the patterns of the highest playable number.
constexpr size_t kHscReadLimit =
    hsc_layout::kPatternsOffset + (hsc_layout::kLastPlayedPattern + 1) * hsc_layout::kPatternRecordBytes;

// One cell of a HSC pattern as the tracker's event: note byte N, command byte
// E. N = 80h is an instrument change (instrument E + 1); 0 and 7Fh carry no
// note. Instruments beyond the tracker's 26 become 26 and octaves beyond 7
// become 7, so the replay never reaches outside the song.
Event convertHscCell(uint8_t note, uint8_t command);

// Converts a HSC song image into the song (its patterns attached): first
// empties the song and resets its instruments, then takes the instruments,
// the order list and the patterns, carries each channel's instrument and
// volume into its notes in play order, and puts the tempo into row 0 of the
// first ordered pattern. Bytes beyond the end of the image read as empty;
// nothing outside the song is written, whatever the image holds.
void readHscSong(std::span<const uint8_t> file, Song& song);

}  // namespace vx
