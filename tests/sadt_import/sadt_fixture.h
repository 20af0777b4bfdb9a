#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/sadt_format.h"

namespace vx::test {

// A SAdT file built byte by byte: version 9, tempo 125, P = 1, song length
// 1, order table all 0, no tracks assigned, room for `tracks` tracks.
struct SadtFile {
    explicit SadtFile(int tracks = 4) : bytes(sadt_layout::kTracks + size_t(tracks) * sadt_layout::kTrackBytes, 0) {
        std::memcpy(bytes.data(), "SAdT", 4);
        bytes[sadt_layout::kVersion] = kSadtVersion;
        patterns(1);
        bytes[sadt_layout::kSongLength] = 1;
        tempo(125);
    }

    SadtFile& u16(size_t at, uint16_t value) {
        bytes[at] = uint8_t(value);
        bytes[at + 1] = uint8_t(value >> 8);
        return *this;
    }
    SadtFile& patterns(uint16_t p) { return u16(sadt_layout::kNumberOfPatterns, p); }
    SadtFile& tempo(uint16_t value) { return u16(sadt_layout::kTempo, value); }
    SadtFile& order(std::initializer_list<uint8_t> entries, uint8_t length) {
        size_t i = sadt_layout::kOrderTable;
        for (uint8_t e : entries)
            bytes[i++] = e;
        bytes[sadt_layout::kSongLength] = length;
        return *this;
    }
    // Track k plays in channel `channel` of pattern `pattern`.
    SadtFile& assign(int pattern, int channel, uint8_t track) {
        bytes[sadt_layout::kTrackTable + size_t(pattern * 9 + channel)] = track;
        return *this;
    }
    SadtFile& event(int track, int row, uint8_t b0, uint8_t b1, uint8_t b2) {
        const size_t at = sadt_layout::kTracks + size_t(track - 1) * sadt_layout::kTrackBytes + size_t(row) * 3;
        bytes[at] = b0;
        bytes[at + 1] = b1;
        bytes[at + 2] = b2;
        return *this;
    }
    // The three event bytes of a note value, instrument, command and parameter.
    SadtFile& event(int track, int row, int noteValue, int instrument, int command, uint8_t parameter) {
        return event(track, row, uint8_t(noteValue << 1 | (instrument >> 4 & 1)),
                     uint8_t((instrument & 15) << 4 | command), parameter);
    }

    std::vector<uint8_t> bytes;
};

}  // namespace vx::test
