#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "files/module_format.h"
#include "modules/guarded_song.h"

namespace vx::test {

// The instruments, the order list and every pattern are the same.
inline bool sameMusic(const Song& a, const Song& b) {
    if (std::memcmp(a.instruments, b.instruments, sizeof a.instruments))
        return false;
    if (a.songLength != b.songLength || std::memcmp(a.orderTable, b.orderTable, kOrderTableSize))
        return false;
    for (int p = 0; p < kPatternCount; ++p)
        if (std::memcmp(a.pattern(p), b.pattern(p), kPatternBytes))
            return false;
    return true;
}

// The music, the name and the author: all that a module stores.
inline bool sameStoredSong(const Song& a, const Song& b) {
    return !std::memcmp(a.name, b.name, kTextBytes) && !std::memcmp(a.author, b.author, kTextBytes) && sameMusic(a, b);
}

// What must hold for any file handed to the reader, damaged or not: nothing
// outside the song is written, the song is one the tracker can hold, and
// whatever the reader made of the file survives a plain and a packed save
// unchanged. Returns what failed, or "" when all holds.
inline std::string checkModuleInput(std::span<const uint8_t> file) {
    GuardedSong read;
    const ModuleReadResult result = readModule(file, read.song);
    if (!read.guardsIntact())
        return "the reader wrote outside the patterns";
    if (result.status != ModuleReadStatus::loaded)
        return "";
    const Song& song = read.song;
    if (song.songLength < 1 || song.songLength > kOrderTableSize)
        return "song length out of range";
    for (const uint8_t entry : song.orderTable)
        if (entry >= kPatternCount)
            return "order entry out of range";
    if (!std::memchr(song.name, 0, kTextBytes) || !std::memchr(song.author, 0, kTextBytes))
        return "text without terminator";
    for (const Instrument& instrument : song.instruments)
        if (std::memchr(instrument.name, ' ', kInstrumentNameBytes))
            return "blank left in an instrument name";

    for (const ModuleVariant variant : {ModuleVariant::plain, ModuleVariant::packed}) {
        const ModuleImage image = writeModule(song, variant);
        GuardedSong again;
        const ModuleReadResult reread = readModule(image.bytes, again.song);
        if (!again.guardsIntact())
            return "the reader wrote outside the patterns on a written file";
        if (reread.status != ModuleReadStatus::loaded || reread.repairs != 0)
            return "a written file needs repairs";
        if (!sameStoredSong(song, again.song))
            return variant == ModuleVariant::plain ? "plain save changed the song" : "packed save changed the song";
    }
    return "";
}

}  // namespace vx::test
