#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace vx {

class Dos;

enum class FileSaveStatus : uint8_t {
    saved,
    cannotCreate,   // the new file could not be created (no such directory, bad name, no handle, a file
                    // the user may not write)
    writeFailed,    // a write failed or stored fewer bytes than asked (a full disk)
    cannotReplace,  // the complete file could not take the name (it names a directory, or a pipe)
};

// The piece of a file that is about to be written, for a caller that shows progress.
using BeforePiece = std::function<void(size_t piece)>;

// Writes the pieces one after another to a new file of a unique name beside
// the file `name` stands for and gives it that file's place only once every
// byte is written (Dos::createReplacement): a save that fails half-way leaves
// the file that was there as it was, and two saves at once never mix. The
// new file is removed again when anything fails.
FileSaveStatus saveFileSafely(Dos& dos, const char* name, std::span<const std::span<const uint8_t>> pieces,
                              const BeforePiece& beforePiece = {});

}  // namespace vx
