#pragma once
#include <cstdint>
#include <span>

namespace vx {

struct Tracker;

// What the file loader takes a file for. The name decides first, then the
// contents; anything unrecognised is read as an instrument file.
enum class LoadedFileKind : uint8_t {
    hscSong,         // ".hsc" anywhere in the name
    sadtSong,        // "SAdT" at offset 0
    radSong,         // "by R" at offset 4
    module,          // the signature at 1062 (eight bytes compared), version 10h or 11h
    unknownModule,   // the signature with any other version: nothing is loaded
    instrumentFile,  // everything else
};

// The bytes the loader looks at: offsets 0 to 7 and 1062 to 1071 (zeros
// where the file is shorter).
struct FileMarks {
    uint8_t start[8] = {};
    uint8_t signature[10] = {};
};

LoadedFileKind recogniseFile(const char* name, const FileMarks& marks);

// Loads the file named in the "Filename:" field: recognises it, reads it into
// the song or the current instrument, and keeps a playing song playing (the
// new one from its start).
void loadFile(Tracker& t);

// Before a song replaces the one in memory: asks "Tune has been edited!" when
// the song was changed; true when the load may go on.
bool songLoadGuard(Tracker& t);
// After a song was read: the editors to its start, every field, the pattern
// view, the pattern table and the instrument list drawn afresh.
void finishSongLoad(Tracker& t);

}  // namespace vx
