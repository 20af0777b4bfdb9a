#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "song/song.h"

namespace vx {

// SAdT songs (".SA2", version 9): instruments, order table, tempo, and tracks
// of 64 rows that a table assigns to each channel of each pattern.
namespace sadt_layout {
constexpr size_t kVersion = 4;
constexpr size_t kInstruments = 5;  // 15 bytes each, the first 11 used
constexpr size_t kInstrumentBytes = 15;
constexpr size_t kNames = 470;  // 17 bytes each, the first skipped
constexpr size_t kNameBytes = 17;
constexpr size_t kNameCharacters = 16;
constexpr size_t kOrderTable = 966;         // 128 entries
constexpr size_t kNumberOfPatterns = 1094;  // u16 P
constexpr size_t kSongLength = 1096;
constexpr size_t kTempo = 1098;       // u16
constexpr size_t kTrackTable = 1612;  // P x 9 track numbers
constexpr size_t kTracks = 2190;      // track k at kTracks + (k - 1) x kTrackBytes
constexpr size_t kTrackBytes = 64 * 3;
constexpr int kTrackNumbers = 128;                                      // tracks 1..128; other numbers name none
constexpr size_t kLargestFile = kTracks + kTrackNumbers * kTrackBytes;  // nothing beyond is read
}  // namespace sadt_layout

constexpr uint8_t kSadtVersion = 9;

// The version byte, or 0 for a file too short to hold one.
uint8_t sadtVersion(std::span<const uint8_t> file);

// One track event converted to the tracker's: note and octave from the note
// value, the five instrument bits, the command mapped to its counterpart.
Event convertSadtEvent(const uint8_t* bytes);

// The play rate of a SAdT tempo: two fifths of it, within 32..99.
uint8_t sadtPlayRate(uint16_t tempo);

// Fills a cleared song (default instruments) from a SAdT file image of the
// supported version and returns the play rate it asks for. Bytes the file
// lacks read as zero; patterns beyond 63 are left out, order entries above 63
// become 0, the song length is kept within 1..128. Nothing outside the song
// is written, whatever the file holds.
uint8_t convertSadtSong(std::span<const uint8_t> file, Song& song);

}  // namespace vx
