#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vx {
namespace {

constexpr int kNoFile = -1;

bool isDiskFull(int error) {
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

}  // namespace

DosFileTable::DosFileTable() {
    hostFds_.fill(kNoFile);
}

DosFileTable::~DosFileTable() {
    for (const int fd : hostFds_) {
        if (fd != kNoFile)
            ::close(fd);
    }
}

int DosFileTable::adopt(int fd) {
    if (fd < 0)
        return -1;
    const auto slot = std::find(hostFds_.begin(), hostFds_.end(), kNoFile);
    if (slot == hostFds_.end()) {  // too many open files
        ::close(fd);
        return -1;
    }
    *slot = fd;
    return kFirstHandle + int(slot - hostFds_.begin());
}

int DosFileTable::hostFd(int handle) const {
    if (handle < kFirstHandle || handle > kLastHandle)
        return kNoFile;
    return hostFds_[size_t(handle - kFirstHandle)];
}

// Only regular files are opened. A named pipe, a socket or a device could
// block the program in open(2) or read(2) until another process acts, so the
// host file is opened without waiting and looked at before it is used.
int DosFileTable::openRegular(const std::filesystem::path& hostPath, int flags) {
    const int fd = ::open(hostPath.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    struct stat info {};
    const int statusFlags = fcntl(fd, F_GETFL);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || statusFlags < 0 ||
        fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int DosFileTable::create(const std::filesystem::path& hostPath) {
    // Truncated only once it is known to be a regular file.
    const int fd = openRegular(hostPath, O_RDWR | O_CREAT);
    if (fd >= 0 && ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return adopt(fd);
}

int DosFileTable::open(const std::filesystem::path& hostPath) {
    return adopt(openRegular(hostPath, O_RDONLY));
}

int32_t DosFileTable::read(int handle, void* buffer, uint16_t count) {
    const int fd = hostFd(handle);
    if (fd == kNoFile)
        return -1;
    auto* bytes = static_cast<uint8_t*>(buffer);
    int32_t total = 0;
    while (total < count) {
        const ssize_t got = ::read(fd, bytes + total, size_t(count - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return total > 0 ? total : -1;
        if (got == 0)
            break;  // end of file
        total += int32_t(got);
    }
    return total;
}

int32_t DosFileTable::write(int handle, const void* buffer, uint16_t count) {
    const int fd = hostFd(handle);
    if (fd == kNoFile)
        return -1;
    if (count == 0) {
        const off_t position = lseek(fd, 0, SEEK_CUR);
        return position >= 0 && ftruncate(fd, position) == 0 ? 0 : -1;
    }
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    int32_t total = 0;
    while (total < count) {
        const ssize_t put = ::write(fd, bytes + total, size_t(count - total));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0) {
            // DOS reports a full disk as a short count, other failures as errors.
            return total > 0 || isDiskFull(errno) ? total : -1;
        }
        if (put == 0)
            break;
        total += int32_t(put);
    }
    return total;
}

bool DosFileTable::seek(int handle, uint32_t offsetFromStart) {
    const int fd = hostFd(handle);
    return fd != kNoFile && lseek(fd, off_t(offsetFromStart), SEEK_SET) >= 0;
}

void DosFileTable::close(int handle) {
    const int fd = hostFd(handle);
    if (fd == kNoFile)
        return;
    ::close(fd);
    hostFds_[size_t(handle - kFirstHandle)] = kNoFile;
}

}  // namespace vx
