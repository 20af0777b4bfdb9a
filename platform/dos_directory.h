#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_names.h"

namespace vx {

// Attribute bits of a DOS directory entry.
namespace dos_attribute {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolumeLabel = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
}  // namespace dos_attribute

// One entry of a host directory under the name DOS programs see.
struct DirectoryName {
    std::string host;
    std::string dos;
};

// All entries of a host directory ("." and ".." aside) with their DOS names,
// as `memory` keeps them; nothing when the directory cannot be read. Only
// names are read, so this is cheap enough to run for every path component a
// program resolves.
std::optional<std::vector<DirectoryName>> readDirectoryNames(ShortNameMemory& memory,
                                                             const std::filesystem::path& directory);

// The host name of the entry that DOS calls `dosName` (canonical: upper case 8.3).
std::optional<std::string> findHostName(ShortNameMemory& memory, const std::filesystem::path& directory,
                                        const std::string& dosName);

// A directory entry as a DOS search reports it.
struct DosDirectoryEntry {
    std::string dosName;
    uint8_t attributes = 0;
    uint16_t time = 0;  // DOS packed: hours << 11 | minutes << 5 | seconds / 2
    uint16_t date = 0;  // DOS packed: (year - 1980) << 9 | month << 5 | day
    uint32_t size = 0;
};

// The entries of a host directory, in the order the host lists them, with "."
// and ".." first when `withDotEntries` (DOS has them in every directory but a
// drive's root). Symbolic links are followed; entries that cannot be examined
// (dangling links, no permission) are left out. Host attributes map as:
// directory -> directory; name starting with '.' -> hidden; not a regular file
// nor a directory (devices, sockets, pipes) -> system; not writable by this
// user (see mayWrite) -> read-only; regular file -> archive.
std::optional<std::vector<DosDirectoryEntry>> listDirectory(ShortNameMemory& memory,
                                                            const std::filesystem::path& directory,
                                                            bool withDotEntries);

}  // namespace vx
