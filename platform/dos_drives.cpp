/*
 * Maps DOS drive letters to host folders and turns DOS paths into host paths and back.
 * hostDriveMap builds the drive table, and DosDrives keeps the current drive plus each drive's
 * current directory as host names below its root. A DOS path is parsed, started from the root or a
 * current directory (startOf), then walked one component at a time by matching its canonical 8.3
 * name against the names ShortNameMemory gives that host directory. dosPathOf does the reverse,
 * reading each parent directory in turn, so both directions share one shortNames_ and agree on
 * every alias. Stored current directories are checked again whenever they are read.
 */
#include "platform/dos_drives.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/dos_directory.h"
#include "platform/dos_names.h"
#include "platform/dos_path.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);  // follows symbolic links
}

// A directory this user may list and enter: one without read or search
// permission would leave a program inside it with nothing to show.
bool canEnter(const fs::path& path) {
    // AT_EACCESS checks read and search permission against the effective user and group IDs rather
    // than the real ones.
    return isDirectory(path) && faccessat(AT_FDCWD, path.c_str(), R_OK | X_OK, AT_EACCESS) == 0;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string userName() {
    if (std::string name = environment("USER"); !name.empty())
        return name;
    // Used only when USER is unset or empty; with no password entry either, the name is "".
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_name : "";
}

fs::path homeFolder() {
    if (std::string home = environment("HOME"); !home.empty())
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_dir : "";
}

Drive folderIfPresent(const fs::path& path) {
    // Drive{} is an absent drive, so a missing folder leaves the letter unknown to DOS rather than
    // making it an empty floppy.
    return !path.empty() && isDirectory(path) ? Drive::folder(path) : Drive{};
}

// Host components of `path` below `root`, or nothing when it lies elsewhere.
std::optional<std::vector<std::string>> componentsBelow(const fs::path& root, const fs::path& path) {
    std::error_code error;
    // The root must exist, but weakly_canonical also accepts a path whose tail does not. Example:
    // root "/home/u" and path "/home/u/src/../docs" give {"docs"}, while "/etc" becomes
    // "../../etc" and is rejected.
    const fs::path canonicalRoot = fs::canonical(root, error);
    if (error)
        return std::nullopt;
    const fs::path canonicalPath = fs::weakly_canonical(path, error);
    if (error)
        return std::nullopt;
    std::vector<std::string> components;
    for (const fs::path& part : canonicalPath.lexically_relative(canonicalRoot)) {
        if (part == "..")
            return std::nullopt;
        // The root relative to itself is ".", so a path equal to the root gives no components.
        if (part != "." && !part.empty())
            components.push_back(part.string());
    }
    return components;
}

}  // namespace

DriveMap hostDriveMap() {
    DriveMap drives;
    drives[0] = Drive::emptyFloppy();
    drives[1] = Drive::emptyFloppy();
    drives[2] = Drive::folder("/");
    drives[3] = folderIfPresent(homeFolder());
    const std::string user = userName();
    if (!user.empty()) {
        drives[4] = folderIfPresent(fs::path("/media") / user);
        if (drives[4].kind == DriveKind::absent)
            drives[4] = folderIfPresent(fs::path("/run/media") / user);
    }
    return drives;
}

fs::path hostStateFolder(std::string_view program) {
    // Only an absolute XDG_STATE_HOME counts; a relative one is ignored.
    fs::path base = environment("XDG_STATE_HOME");
    if (base.empty() || base.is_relative()) {
        const fs::path home = homeFolder();
        if (home.empty())
            return {};
        base = home / ".local" / "state";
    }
    const fs::path folder = base / program;
    std::error_code error;
    // The error is ignored on purpose: the isDirectory check below also accepts a folder that
    // already existed.
    fs::create_directories(folder, error);
    return isDirectory(folder) ? folder : fs::path();
}

fs::path hostWorkingDirectory() {
    std::error_code error;
    fs::path directory = fs::current_path(error);
    return error ? fs::path("/") : directory;
}

DosDrives::DosDrives(DriveMap drives, uint8_t startDrive, const fs::path& startDirectory) : drives_(std::move(drives)) {
    // Every entry must know its own drive number, because the default in DriveDirectory is C:.
    for (uint8_t drive = 0; drive < kDriveCount; ++drive)
        currentDirectories_[drive].drive = drive;
    if (!select(startDrive)) {
        // When the start drive is absent, the first folder drive is used; with none at all,
        // current_ keeps its default.
        for (uint8_t drive = 0; drive < kDriveCount; ++drive) {
            if (kind(drive) == DriveKind::folder && select(drive))
                break;
        }
    }
    if (kind(current_) != DriveKind::folder || startDirectory.empty())
        return;
    const auto components = componentsBelow(drives_[current_].root, startDirectory);
    if (!components)
        return;
    DriveDirectory start{current_, *components};
    // Too deep for DOS to name: stay as deep as it can.
    while (!start.hostComponents.empty()) {
        const auto path = dosPathOf(start);
        // A component that has gone missing also makes dosPathOf fail, so it is dropped as well.
        // Example: a 70-character path loses trailing components until it fits within 63.
        if (path && path->size() <= kMaxDirectoryPath)
            break;
        start.hostComponents.pop_back();
    }
    currentDirectories_[current_] = start;
}

bool DosDrives::select(uint8_t drive) {
    if (kind(drive) == DriveKind::absent)
        return false;
    current_ = drive;
    return true;
}

fs::path DosDrives::hostPath(const DriveDirectory& directory) const {
    fs::path path = drives_[directory.drive].root;
    for (const std::string& component : directory.hostComponents)
        path /= component;
    return path;
}

// A current directory removed on the host, or closed to this user, falls back
// to its nearest parent that can still be entered, so the program never gets
// stuck in a directory it cannot list.
const DriveDirectory& DosDrives::currentDirectoryOf(uint8_t drive) {
    DriveDirectory& directory = currentDirectories_[drive];
    // The loop stops at the root even when the root itself cannot be entered, because it never
    // pops below an empty list.
    while (!directory.hostComponents.empty() && !canEnter(hostPath(directory)))
        directory.hostComponents.pop_back();
    return directory;
}

std::optional<DriveDirectory> DosDrives::startOf(std::optional<uint8_t> drive, bool fromRoot) {
    const uint8_t number = drive.value_or(current_);
    if (kind(number) != DriveKind::folder)
        return std::nullopt;
    if (fromRoot)
        return DriveDirectory{number, {}};
    return currentDirectoryOf(number);
}

std::optional<DriveDirectory> DosDrives::walk(DriveDirectory directory, const std::vector<std::string>& components) {
    for (const std::string& component : components) {
        if (component == ".")
            continue;
        if (component == "..") {
            if (!directory.hostComponents.empty())
                directory.hostComponents.pop_back();  // the root is its own parent
            continue;
        }
        // Invalid characters fail the whole walk; longer names are cut, so "LONGFILENAME.TEXT" is
        // looked up as "LONGFILE.TEX".
        const auto dosName = canonicalShortName(component);
        if (!dosName)
            return std::nullopt;
        const auto hostName = findHostName(shortNames_, hostPath(directory), *dosName);
        if (!hostName)
            return std::nullopt;
        directory.hostComponents.push_back(*hostName);
        // A component that names a file rather than a directory ends the walk with nothing;
        // isDirectory follows symbolic links.
        if (!isDirectory(hostPath(directory)))
            return std::nullopt;
    }
    return directory;
}

std::optional<DriveDirectory> DosDrives::resolveDirectory(std::string_view dosPath) {
    const auto path = parseDosPath(dosPath);
    if (!path)
        return std::nullopt;
    const auto start = startOf(path->drive, path->fromRoot);
    if (!start)
        return std::nullopt;
    return walk(*start, path->components);
}

std::optional<DosDrives::Parent> DosDrives::resolveParent(std::string_view dosPath) {
    auto path = parseDosPath(dosPath);
    // "C:\" has no components, and "DIR\" ends in a separator, so neither has a last name to split
    // off.
    if (!path || path->components.empty() || path->endsWithSeparator)
        return std::nullopt;
    std::string last = std::move(path->components.back());
    path->components.pop_back();
    const auto start = startOf(path->drive, path->fromRoot);
    if (!start)
        return std::nullopt;
    auto parent = walk(*start, path->components);
    if (!parent)
        return std::nullopt;
    return Parent{std::move(*parent), std::move(last)};
}

std::optional<DosDrives::FileTarget> DosDrives::resolveFile(std::string_view dosPath) {
    const auto parent = resolveParent(dosPath);
    if (!parent)
        return std::nullopt;
    const auto dosName = canonicalShortName(parent->lastComponent);
    if (!dosName)
        return std::nullopt;
    const fs::path directory = hostPath(parent->directory);
    if (const auto hostName = findHostName(shortNames_, directory, *dosName))
        return FileTarget{directory / *hostName, true};
    // Example: a missing "readme.txt" requested as "ReadMe.Txt" becomes directory/"readme.txt"
    // with exists false.
    return FileTarget{directory / toLowerAscii(*dosName), false};  // Linux users expect lower-case names
}

std::optional<DosDrives::SearchTarget> DosDrives::resolveSearch(std::string_view dosPattern) {
    auto parent = resolveParent(dosPattern);
    if (!parent)
        return std::nullopt;
    // The pattern is handed on without checking; the caller is expected to parse it.
    return SearchTarget{std::move(parent->directory), std::move(parent->lastComponent)};
}

bool DosDrives::changeDirectory(std::string_view dosPath) {
    const auto directory = resolveDirectory(dosPath);
    // resolveDirectory checks only that the directory exists, so read and search permission are
    // tested here.
    if (!directory || !canEnter(hostPath(*directory)))
        return false;
    const auto path = dosPathOf(*directory);
    // A path DOS could not report is refused, and the stored directory stays as it was.
    if (!path || path->size() > kMaxDirectoryPath)
        return false;
    // This stores the directory for the drive the path named, which may differ from current_.
    currentDirectories_[directory->drive] = *directory;
    return true;
}

std::optional<std::string> DosDrives::currentDirectoryPath(uint8_t drive) {
    if (kind(drive) != DriveKind::folder)
        return std::nullopt;
    // currentDirectoryOf may shorten the stored directory before it is named.
    return dosPathOf(currentDirectoryOf(drive));
}

std::optional<std::string> DosDrives::dosPathOf(const DriveDirectory& directory) {
    std::string path;
    DriveDirectory parent{directory.drive, {}};
    for (const std::string& component : directory.hostComponents) {
        // Each level is named from its parent's listing through shortNames_, which is the same
        // source walk uses, so the aliases match. With no components the loop never runs and the
        // result is "".
        const auto names = readDirectoryNames(shortNames_, hostPath(parent));
        if (!names)
            return std::nullopt;
        const auto named =
            std::find_if(names->begin(), names->end(), [&](const DirectoryName& n) { return n.host == component; });
        if (named == names->end())
            return std::nullopt;
        if (!path.empty())
            path += '\\';
        path += named->dos;
        parent.hostComponents.push_back(component);
    }
    return path;
}

}  // namespace vx
