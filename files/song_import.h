#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "song/play_state.h"
#include "song/song.h"

namespace vx {

// Every song file the tracker loads, recognised and converted into its song
// without any screen: the tracker's file loader and the command-line tools
// both go through here.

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

FileMarks fileMarks(std::span<const uint8_t> file);

// `name` is the name as the file name field holds it (see listed_name.h).
LoadedFileKind recogniseFile(const char* name, const FileMarks& marks);
LoadedFileKind recogniseFile(const char* name, std::span<const uint8_t> file);

// The most of a file that any of the readers looks at; every reader takes
// only its own part of it.
constexpr size_t kLoadedFileReadLimit = size_t(1) << 20;

// Why the tracker loads no song from a file.
enum class SongRefusal : uint8_t {
    none,
    unknownRadVersion,     // "Unknown RAD-Module-Version!?"
    unknownSadtVersion,    // "Unknown SAdT-Module-Version!?"
    unknownModuleVersion,  // the tracker loads nothing and says nothing
    instrumentFile,        // the tracker loads it into the current instrument
};

struct SongImport {
    LoadedFileKind kind = LoadedFileKind::instrumentFile;
    SongRefusal refusal = SongRefusal::none;
    uint8_t version = 0;  // the file's version byte: module, RAD or SAdT
    // The playback in force right after the load: a SAdT song brings its
    // own play rate, every other song starts with the defaults.
    uint8_t speed = kDefaultSpeed;
    uint8_t playRate = kDefaultPlayRate;
    uint8_t moduleRepairs = 0;  // ModuleRepair bits (module_format.h)
    // The file ends before the last byte the song names: what is missing
    // stays empty, as the tracker keeps it.
    bool endedEarly = false;

    bool imported() const { return refusal == SongRefusal::none; }
};

// Whether a file of this kind would be refused, from its bytes alone.
SongRefusal songRefusal(LoadedFileKind kind, std::span<const uint8_t> file);

// Converts the image of a file of the given kind into the song (its patterns
// attached): the song is emptied, its instruments reset, and then filled as
// the format says. A refused file leaves the song untouched.
SongImport importSong(LoadedFileKind kind, std::span<const uint8_t> file, Song& song);
// The same after recognising the file by its name and contents.
SongImport importSongFile(const char* name, std::span<const uint8_t> file, Song& song);

// The tracker's own words for a refusal it reports ("Unknown RAD-Module-
// Version!?"), or nullptr for one it passes over in silence.
const char* refusalMessage(SongRefusal refusal);

}  // namespace vx
