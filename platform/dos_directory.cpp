/*
 * Lists host directories through POSIX dirent and stat and presents them in DOS terms. Each host
 * name gets its DOS alias from ShortNameMemory, keyed by the directory's device and inode, so one
 * directory reached by two paths gets the same aliases. readDirectoryNames and findHostName
 * translate names, and listDirectory also builds attributes, packed timestamps and sizes.
 * Directory handles close through DirCloser on every return.
 */
#include "platform/dos_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <memory>

#include "platform/dos_names.h"
#include "platform/host_permissions.h"

namespace vx {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// The same directory reached by another path (a link, "..") is the same key.
std::string directoryKey(DIR* dir) {
    struct stat info {};
    if (fstat(dirfd(dir), &info) != 0)
        return {};
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

std::vector<std::string> readHostNames(DIR* dir) {
    std::vector<std::string> names;
    // The order is whatever readdir gives. . and .. are dropped here, and only listDirectory adds
    // them back, on request.
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    return names;
}

// Host modification time in DOS's packed form, local time, clamped to 1980-2107.
void packDosTimestamp(int64_t unixSeconds, uint16_t& time, uint16_t& date) {
    const std::time_t seconds = std::time_t(unixSeconds);
    std::tm local{};
    // tm_year counts from 1900, so 80 is 1980; the date packs (year - 1980) << 9 | month << 5 |
    // day.
    if (localtime_r(&seconds, &local) == nullptr || local.tm_year < 80) {
        time = 0;
        date = (1 << 5) | 1;  // 1980-01-01, the earliest date DOS knows
        return;
    }
    // Past 2107 the stamp clamps to the last day at 23:59:58, since seconds count in pairs.
    if (local.tm_year > 80 + 127) {
        time = (23 << 11) | (59 << 5) | 29;
        date = uint16_t((127 << 9) | (12 << 5) | 31);
        return;
    }
    // 14:37:45 packs to (14 << 11) | (37 << 5) | 22 = 74B6h, and a leap second 60 reads as 59.
    time = uint16_t((local.tm_hour << 11) | (local.tm_min << 5) | (std::min(local.tm_sec, 59) / 2));
    date = uint16_t(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

uint8_t attributesOf(int dirFd, const std::string& hostName, const struct stat& info) {
    using namespace dos_attribute;
    uint8_t attributes = 0;
    // fstatat follows links, so a link shows its target's type; devices, pipes and sockets get the
    // system attribute.
    if (S_ISDIR(info.st_mode)) {
        attributes |= kDirectory;
    } else if (S_ISREG(info.st_mode)) {
        attributes |= kArchive;
    } else {
        attributes |= kSystem;
    }
    // Dot files other than . and .. are hidden; the size check spares . itself.
    if (hostName.size() > 1 && hostName[0] == '.' && hostName != "..")
        attributes |= kHidden;
    if (!mayWrite(dirFd, hostName.c_str(), info))
        attributes |= kReadOnly;
    return attributes;
}

DosDirectoryEntry makeEntry(int dirFd, const std::string& hostName, std::string dosName, const struct stat& info) {
    DosDirectoryEntry entry;
    entry.dosName = std::move(dosName);
    entry.attributes = attributesOf(dirFd, hostName, info);
    packDosTimestamp(info.st_mtime, entry.time, entry.date);
    if (S_ISREG(info.st_mode)) {
        // Sizes past 4 GiB clamp to FFFFFFFFh; other kinds keep the entry's default size.
        entry.size = uint32_t(std::min<uint64_t>(uint64_t(info.st_size), std::numeric_limits<uint32_t>::max()));
    }
    return entry;
}

}  // namespace

std::optional<std::vector<DirectoryName>> readDirectoryNames(ShortNameMemory& memory,
                                                             const std::filesystem::path& directory) {
    const DirHandle dir(opendir(directory.c_str()));
    if (!dir)
        return std::nullopt;
    std::vector<std::string> hostNames = readHostNames(dir.get());
    // The loop below reads dosNames at each host index, so namesIn must give one alias per host
    // name, in the same order.
    const std::vector<std::string> dosNames = memory.namesIn(directoryKey(dir.get()), hostNames);
    std::vector<DirectoryName> names;
    names.reserve(hostNames.size());
    for (size_t i = 0; i < hostNames.size(); ++i)
        names.push_back({std::move(hostNames[i]), dosNames[i]});
    return names;
}

std::optional<std::string> findHostName(ShortNameMemory& memory, const std::filesystem::path& directory,
                                        const std::string& dosName) {
    const auto names = readDirectoryNames(memory, directory);
    if (!names)
        return std::nullopt;
    // Exact match and first hit; each call rereads the whole directory.
    for (const DirectoryName& name : *names) {
        if (name.dos == dosName)
            return name.host;
    }
    return std::nullopt;
}

std::optional<std::vector<DosDirectoryEntry>> listDirectory(ShortNameMemory& memory,
                                                            const std::filesystem::path& directory,
                                                            bool withDotEntries) {
    const DirHandle dir(opendir(directory.c_str()));
    if (!dir)
        return std::nullopt;
    const int dirFd = dirfd(dir.get());
    const std::vector<std::string> hostNames = readHostNames(dir.get());
    // Aliases come from the full name list, before any entry is skipped below, so index i pairs
    // the same names.
    const std::vector<std::string> dosNames = memory.namesIn(directoryKey(dir.get()), hostNames);

    std::vector<DosDirectoryEntry> entries;
    struct stat info {};
    if (withDotEntries) {
        for (const char* dot : {".", ".."}) {
            // A dot entry that cannot be stat'ed is left out.
            if (fstatat(dirFd, dot, &info, 0) == 0)
                entries.push_back(makeEntry(dirFd, dot, dot, info));
        }
    }
    for (size_t i = 0; i < hostNames.size(); ++i) {
        if (fstatat(dirFd, hostNames[i].c_str(), &info, 0) != 0)
            continue;  // dangling link, vanished, no access
        entries.push_back(makeEntry(dirFd, hostNames[i], dosNames[i], info));
    }
    return entries;
}

}  // namespace vx
