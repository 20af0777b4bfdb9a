#pragma once

namespace vx {

constexpr int kFileNameBytes = 13;  // "NAME.EXT" and a zero byte

// A DOS name as the file list shows it, and so as the file name field holds
// it after a click: every letter after the first in lower case.
void listedName(const char* dosName, char out[kFileNameBytes]);

}  // namespace vx
