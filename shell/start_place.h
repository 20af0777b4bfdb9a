#pragma once
// `vorbix FILE`: the host folder the tracker starts in and the DOS name of the
// file it opens there.
#include <filesystem>
#include <optional>
#include <string>

namespace vx {

struct StartPlace {
    std::filesystem::path folder;
    // The file's DOS name in `folder`; empty for a file that cannot be opened
    // (missing, not a regular file), none when the argument is a folder.
    std::optional<std::string> dosName;
};

StartPlace startPlaceFor(const std::string& argument);

}  // namespace vx
