#pragma once
#include <array>
#include <cstdint>
#include <filesystem>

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
    void close(int handle);

    static constexpr int kFirstHandle = 5;
    static constexpr int kLastHandle = 19;

  private:
    static int openRegular(const std::filesystem::path& hostPath, int flags);
    int adopt(int hostFd);
    int hostFd(int handle) const;

    std::array<int, kLastHandle - kFirstHandle + 1> hostFds_;
};

}  // namespace vx
