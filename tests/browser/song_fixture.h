/*
 * Test helpers that give a test a Song with its own pattern memory, fill it with a fixed
 * composition, and compare or copy two songs field by field. OwnSong must exist before composeSong
 * or copySong write into its song, because its constructor attaches the memory and clears the
 * song. sameSong and copySong cover the same fields: name, author, instruments, length, order
 * table and patterns. So a song copied with copySong passes sameSong for any highestPattern below
 * kPatternCount.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/module_format.h"
#include "song/song.h"

namespace vx::test {

// A song of its own, with pattern memory, for building files and comparing.
struct OwnSong {
    // Both members exist before this body runs; it attaches the memory to the song and only then
    // clears the song and resets its instruments.
    OwnSong() {
        memory.attachTo(song);
        clearSongData(song);
        resetInstruments(song);
    }
    PatternMemory memory;
    Song song{};
};

// Order 3, 7, 2 with notes and an effect in each played pattern, a named
// instrument with sound, a name and an author.
inline void composeSong(Song& song) {
    std::strcpy(song.name, "Browser song");
    std::strcpy(song.author, "Test");
    song.songLength = 3;
    song.orderTable[0] = 3;
    song.orderTable[1] = 7;
    song.orderTable[2] = 2;
    // memcpy copies exactly four bytes and no terminator, so the rest of the name field keeps
    // whatever it held before.
    Instrument& lead = song.instrument(1);
    std::memcpy(lead.name, "Lead", 4);
    const uint8_t registers[kInstrumentRegisterCount] = {0x21, 0x10, 0xF2, 0x74, 0, 0x21, 0x00, 0xF2, 0x74, 0, 0x06};
    std::memcpy(lead.registers, registers, sizeof registers);
    // Patterns 2, 3 and 7 are exactly the ones the order table plays. Each gets the same first
    // event, and a second event whose first field is the pattern number, so no two of them are
    // equal.
    for (int p : {2, 3, 7}) {
        song.setEvent(p, 0, 0, Event{1, 4, 1, 0, 0});
        song.setEvent(p, 16, 4, Event{uint8_t(p), 3, 1, 12, 33});
    }
}

// Returns false at the first difference. Text fields are compared over all kTextBytes, so bytes
// after the terminator count too. Only patterns 0 to highestPattern are checked, and the edited
// flag is never compared.
inline bool sameSong(const Song& a, const Song& b, int highestPattern) {
    if (std::memcmp(a.name, b.name, kTextBytes) || std::memcmp(a.author, b.author, kTextBytes))
        return false;
    if (std::memcmp(a.instruments, b.instruments, sizeof a.instruments))
        return false;
    if (a.songLength != b.songLength || std::memcmp(a.orderTable, b.orderTable, kOrderTableSize))
        return false;
    for (int p = 0; p <= highestPattern; ++p)
        if (std::memcmp(a.pattern(p), b.pattern(p), kPatternBytes))
            return false;
    return true;
}

// Copies every pattern, not only the played ones, and also the edited flag, which sameSong leaves
// out.
inline void copySong(const Song& from, Song& to) {
    std::memcpy(to.name, from.name, kTextBytes);
    std::memcpy(to.author, from.author, kTextBytes);
    std::memcpy(to.instruments, from.instruments, sizeof to.instruments);
    to.songLength = from.songLength;
    std::memcpy(to.orderTable, from.orderTable, kOrderTableSize);
    for (int p = 0; p < kPatternCount; ++p)
        std::memcpy(to.pattern(p), from.pattern(p), kPatternBytes);
    to.edited = from.edited;
}

}  // namespace vx::test
