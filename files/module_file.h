#pragma once
#include <cstdint>
#include <functional>

#include "files/module_format.h"
#include "files/safe_save.h"

namespace vx {

class Dos;

// Modules read and written through DOS, for the file loader and the save commands.

// Reads the module on a file the caller has opened (from its start, whatever
// the position). The song is touched only when the file is a module of
// version 10h or 11h whose header could be read.
ModuleReadResult readModuleFile(Dos& dos, int handle, Song& song);

// Opens the file, reads the module and closes it again.
ModuleReadResult loadModuleFile(Dos& dos, const char* name, Song& song);

// The largest file the reader looks at; bytes beyond it are not read. Every
// module the writer makes is far smaller.
constexpr size_t kModuleReadLimit = 1 << 20;

struct ModuleSaveResult {
    FileSaveStatus status = FileSaveStatus::cannotCreate;
    ModuleImage image;  // what was (or would have been) written; its version says plain or packed
};

// Called before pattern p of a plain module is written, p = 0 to H, for the
// "Saving pattern" line.
using BeforePatternWrite = std::function<void(int pattern, int highestPattern)>;

// Saves the song under `name` (kept unchanged, extension included) so that a
// failing save leaves an existing file of that name as it was. The song and
// its edited flag are left to the caller.
ModuleSaveResult saveModuleFile(Dos& dos, const char* name, const Song& song, ModuleVariant variant,
                                const BeforePatternWrite& beforePattern = {});

}  // namespace vx
