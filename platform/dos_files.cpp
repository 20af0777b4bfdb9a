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

int DosFileTable::create(const std::filesystem::path& hostPath) {
    return adopt(::open(hostPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

int DosFileTable::open(const std::filesystem::path& hostPath) {
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return adopt(fd);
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
