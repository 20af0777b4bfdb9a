#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"

namespace vx {

// What stands behind a drive letter.
enum class DriveKind : uint8_t {
    absent,       // DOS does not know the letter: selecting it fails
    emptyFloppy,  // the letter exists but no disk is in the drive: every access fails
    folder,       // a host folder is the drive's root directory
};

struct Drive {
    DriveKind kind = DriveKind::absent;
    std::filesystem::path root;  // folder drives only

    static Drive folder(std::filesystem::path root) { return {DriveKind::folder, std::move(root)}; }
    static Drive emptyFloppy() { return {DriveKind::emptyFloppy, {}}; }
};

// Drive numbers as DOS counts them.
constexpr uint8_t kDriveA = 0;
constexpr uint8_t kDriveC = 2;
constexpr uint8_t kDriveCount = 6;  // A: to F:, the letters the tracker probes
using DriveMap = std::array<Drive, kDriveCount>;

// The longest current-directory path DOS can report (64 bytes with its zero).
constexpr size_t kMaxDirectoryPath = 63;

// The drives of this host (described for users in README.md): A: and B: empty
// floppy drives, C: the root "/", D: the home folder, E: the removable-media
// folder when there is one.
DriveMap hostDriveMap();

// The folder where a program keeps its state on this host,
// $XDG_STATE_HOME/<program> or else ~/.local/state/<program>, created when
// missing; empty when there is none and none can be made.
std::filesystem::path hostStateFolder(std::string_view program);

// Where the program was started; "/" when that can no longer be found.
std::filesystem::path hostWorkingDirectory();

// A directory on a drive, kept as host names below the drive's root.
struct DriveDirectory {
    uint8_t drive = kDriveC;
    std::vector<std::string> hostComponents;
};

// The current drive, each drive's own current directory, and how DOS paths
// lead to host paths. Every path component is looked up by its DOS name in the
// host directory it belongs to; ".." never climbs above a drive's root, so no
// DOS path reaches outside the drive it names (symbolic links aside, which
// are followed on purpose).
class DosDrives {
  public:
    // `startDirectory` becomes the current directory of `startDrive` when it
    // lies inside that drive's root; otherwise the drive starts at its root.
    DosDrives(DriveMap drives, uint8_t startDrive, const std::filesystem::path& startDirectory);

    uint8_t current() const { return current_; }
    bool select(uint8_t drive);  // false, and no change, for a letter DOS does not know
    DriveKind kind(uint8_t drive) const { return drive < kDriveCount ? drives_[drive].kind : DriveKind::absent; }

    std::filesystem::path hostPath(const DriveDirectory& directory) const;

    // An existing directory; "C:" alone or "" with a drive means its current directory.
    std::optional<DriveDirectory> resolveDirectory(std::string_view dosPath);

    struct FileTarget {
        std::filesystem::path hostPath;
        bool exists = false;  // false: a new file would get this (lower-case) host name
    };
    std::optional<FileTarget> resolveFile(std::string_view dosPath);

    struct SearchTarget {
        DriveDirectory directory;
        std::string pattern;  // the last component, wildcards allowed
    };
    std::optional<SearchTarget> resolveSearch(std::string_view dosPattern);

    // Changes the current directory of the drive the path names (not the
    // current drive). False for a directory this user may not list or enter.
    bool changeDirectory(std::string_view dosPath);

    // The current directory of a drive in DOS names, without drive letter and
    // leading backslash ("" at the root).
    std::optional<std::string> currentDirectoryPath(uint8_t drive);

    // The DOS path of a directory, as currentDirectoryPath reports it.
    std::optional<std::string> dosPathOf(const DriveDirectory& directory);

    // The DOS names given out so far, which stay as they are.
    ShortNameMemory& shortNames() { return shortNames_; }

  private:
    struct Parent {
        DriveDirectory directory;
        std::string lastComponent;
    };
    std::optional<Parent> resolveParent(std::string_view dosPath);
    std::optional<DriveDirectory> walk(DriveDirectory start, const std::vector<std::string>& components);
    std::optional<DriveDirectory> startOf(std::optional<uint8_t> drive, bool fromRoot);
    const DriveDirectory& currentDirectoryOf(uint8_t drive);

    DriveMap drives_;
    std::array<DriveDirectory, kDriveCount> currentDirectories_;
    uint8_t current_ = kDriveC;
    ShortNameMemory shortNames_;
};

}  // namespace vx
