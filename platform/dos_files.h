#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace vx {

// DOS file handles over host files. Handles 0 to 4 belong to DOS's standard
// devices, so files get 5 and up, and at most as many are open at once as a
// DOS with FILES=20 allows.
class DosFileTable {
  public:
    DosFileTable();
    ~DosFileTable();
    DosFileTable(const DosFileTable&) = delete;
    DosFileTable& operator=(const DosFileTable&) = delete;

    // Regular files only: -1 for a directory, a named pipe, a socket or a
    // device, which are never waited for.
    int create(const std::filesystem::path& hostPath);  // read-write, truncated; -1 on failure
    int open(const std::filesystem::path& hostPath);    // read only; -1 on failure
    int32_t read(int handle, void* buffer, uint16_t count);
    // Bytes written; fewer than asked when the disk is full. A count of 0
    // truncates (or extends) the file at the current position, as in DOS.
    int32_t write(int handle, const void* buffer, uint16_t count);
    bool seek(int handle, uint32_t offsetFromStart);
    // Closes the handle; a replacement not committed is abandoned: its file is removed.
    void close(int handle);

    // A new file, written through the handle, that is to take the place of
    // `target` (a host path with its links already followed) only when
    // committed. It is created exclusively under a unique hidden name in the
    // target's directory, so nothing of another file is touched while it is
    // written. -1 when the target is a file this user may not write (see
    // mayWrite) or the new file cannot be created.
    int createReplacement(const std::filesystem::path& target);
    // Closes the handle and renames its file over the target in one step; the
    // file keeps the target's permissions, owner and group as far as this user
    // may set them (a new target gets what a created file gets). False, the
    // new file removed and the target untouched, when the data cannot be
    // flushed, the target has become something other than a regular file, or
    // the rename fails.
    bool commitReplacement(int handle);

    static constexpr int kFirstHandle = 5;
    static constexpr int kLastHandle = 19;

  private:
    static int openRegular(const std::filesystem::path& hostPath, int flags);
    int adopt(int hostFd);
    int hostFd(int handle) const;

    struct PendingReplacement {
        std::filesystem::path temporary;
        std::filesystem::path target;
    };

    std::array<int, kLastHandle - kFirstHandle + 1> hostFds_;
    std::array<std::optional<PendingReplacement>, kLastHandle - kFirstHandle + 1> replacements_;
    uint64_t replacementsMade_ = 0;
};

}  // namespace vx
