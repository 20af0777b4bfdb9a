#pragma once
#include <sys/stat.h>

namespace vx {

// Whether this user may change the host file `name` in the directory open as
// `directoryFd` (AT_FDCWD for a path), whose status is `info`: DOS's read-only
// attribute. The kernel decides for ordinary users; root, whom the kernel lets
// write anything, is held to the file's own write bits, so a file made
// read-only (no write bit at all) stays read-only for root too.
bool mayWrite(int directoryFd, const char* name, const struct stat& info);

}  // namespace vx
