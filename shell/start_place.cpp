#include "shell/start_place.h"

#include <sys/stat.h>

#include "platform/dos_directory.h"
#include "platform/dos_names.h"

namespace vx {

namespace fs = std::filesystem;

StartPlace startPlaceFor(const std::string& argument) {
    std::error_code error;
    const fs::path path = fs::absolute(argument, error);
    if (error)
        return {fs::current_path(error), std::string()};
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return {path, std::nullopt};
    StartPlace place{path.parent_path(), std::string()};
    if (!fs::is_directory(place.folder, error))
        place.folder = fs::current_path(error);
    // Only a regular file is handed over: opening a pipe or a device could block.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return place;
    // A fresh memory of names gives the names DOS gives when the program starts.
    ShortNameMemory memory;
    if (const auto names = readDirectoryNames(memory, place.folder)) {
        for (const DirectoryName& name : *names)
            if (name.host == path.filename().string())
                place.dosName = name.dos;
    }
    return place;
}

}  // namespace vx
