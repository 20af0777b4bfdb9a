#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// A path as a program gives it to DOS: "C:\HOME\ALICE", "music/song.vxm", "..\X".
struct DosPath {
    std::optional<uint8_t> drive;         // 0 = A:; none = the current drive
    bool fromRoot = false;                // starts with a separator
    std::vector<std::string> components;  // as written: names, "." and ".."
    bool endsWithSeparator = false;       // "MUSIC\": names a directory
};

// Splits a path at '\' and '/'. Refuses what could mean something else on the
// host: control characters (NUL included), an empty component ("A\\B"), a ':'
// anywhere but after a leading drive letter, and components made only of dots
// other than "." and "..". The names themselves are checked later.
std::optional<DosPath> parseDosPath(std::string_view path);

}  // namespace vx
