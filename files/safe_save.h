#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace vx {

class Dos;

enum class FileSaveStatus : uint8_t {
    saved,
    cannotCreate,   // the new file could not be created (no such directory, bad name, no handle)
    writeFailed,    // a write failed or stored fewer bytes than asked (a full disk)
    cannotReplace,  // the complete file could not take the name (it names a directory, or another drive)
};

// The piece of a file that is about to be written, for a caller that shows progress.
using BeforePiece = std::function<void(size_t piece)>;

// Writes the pieces one after another to a new file beside `name` and gives
// it that name only once every byte is written, so a save that fails half-way
// leaves the file that was there before as it was. The new file is removed
// again when anything fails.
FileSaveStatus saveFileSafely(Dos& dos, const char* name, std::span<const std::span<const uint8_t>> pieces,
                              const BeforePiece& beforePiece = {});

// The temporary name a save of `name` writes first: same drive and directory.
std::string temporarySaveName(const char* name);

}  // namespace vx
