#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/song_import.h"

namespace vx {

// Thrown for a file the tools cannot take; what() says why in a user's words.
class SongFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file given to a tool as the tracker would load it after a click in its
// file list.
struct SongFile {
    std::string path;
    // The name the tracker's file name field would hold: the file's DOS
    // name as the list shows it. The loader looks at it first.
    std::string trackerName;
    std::vector<uint8_t> bytes;  // as far as the tracker reads
    LoadedFileKind kind = LoadedFileKind::instrumentFile;
};

// The name the tracker lists a file of this host name under (one that fits
// a DOS name keeps it; another gets the alias DOS gives it).
std::string trackerNameOf(const std::string& hostFileName);

// Reads a file; throws SongFileError for a missing, unreadable or
// non-regular file (a directory, a device, a pipe).
SongFile readSongFile(const std::string& path);

// Says why a song was not imported, in the tracker's words where it has any.
std::string refusalText(const SongImport& import);
// A note for a song file that ends early, which the tracker loads as far as
// it goes; empty for a whole one.
std::string endedEarlyNote(const SongFile& file, const SongImport& import);
// What the file was: "RAD song (version 10h)", "Vorbix module, packed"...
std::string sourceFormatName(const SongImport& import);

}  // namespace vx
