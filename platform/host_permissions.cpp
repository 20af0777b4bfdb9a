/*
 * Maps host write permission onto DOS's read-only attribute: effective access first, then, for
 * root, the file's own write bits.
 */
#include "platform/host_permissions.h"

#include <fcntl.h>
#include <unistd.h>

namespace vx {

bool mayWrite(int directoryFd, const char* name, const struct stat& info) {
    if (faccessat(directoryFd, name, W_OK, AT_EACCESS) != 0)
        return false;
    constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
    return geteuid() != 0 || (info.st_mode & kAnyWriteBit) != 0;
}

}  // namespace vx
