#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/host_permissions.h"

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
    const size_t slot = size_t(handle - kFirstHandle);
    hostFds_[slot] = kNoFile;
    if (replacements_[slot]) {
        ::unlink(replacements_[slot]->temporary.c_str());
        replacements_[slot].reset();
    }
}

int DosFileTable::createReplacement(const std::filesystem::path& target) {
    struct stat info {};
    if (stat(target.c_str(), &info) == 0) {
        if (S_ISREG(info.st_mode) && !mayWrite(AT_FDCWD, target.c_str(), info))
            return -1;
    } else if (errno != ENOENT) {
        return -1;
    }
    // The name only has to be unique for O_EXCL to succeed at once; another
    // program (or another instance of this one) holding it just costs a retry.
    static std::random_device seed;
    const uint64_t salt = (uint64_t(seed()) << 32 | seed()) ^ uint64_t(getpid());
    constexpr int kAttempts = 64;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".vxsave-%012llx",
                      static_cast<unsigned long long>((salt + ++replacementsMade_) & 0xFFFFFFFFFFFFull));
        const std::filesystem::path temporary = target.parent_path() / name;
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        const int handle = adopt(fd);
        if (handle < 0) {
            ::unlink(temporary.c_str());
            return -1;
        }
        replacements_[size_t(handle - kFirstHandle)] = PendingReplacement{temporary, target};
        return handle;
    }
    return -1;
}

bool DosFileTable::commitReplacement(int handle) {
    const int fd = hostFd(handle);
    if (fd == kNoFile || !replacements_[size_t(handle - kFirstHandle)])
        return false;
    const PendingReplacement pending = *replacements_[size_t(handle - kFirstHandle)];
    struct stat target {};
    const bool replacing = stat(pending.target.c_str(), &target) == 0;
    bool ok = fsync(fd) == 0 && (!replacing || S_ISREG(target.st_mode));
    if (ok && replacing) {
        // The owner first: changing it may clear set-user-ID bits that the mode then puts back.
        if (fchown(fd, target.st_uid, target.st_gid) != 0 && fchown(fd, uid_t(-1), target.st_gid) != 0) {
            // Not ours to give away: the file becomes this user's, as any new file would.
        }
        ok = fchmod(fd, target.st_mode & 07777) == 0;
    }
    ok = ok && std::rename(pending.temporary.c_str(), pending.target.c_str()) == 0;
    if (ok)
        replacements_[size_t(handle - kFirstHandle)].reset();
    close(handle);  // removes the new file unless it took the target's place
    return ok;
}

}  // namespace vx
