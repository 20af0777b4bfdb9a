#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

class Dos;

// A file as the readers of songs and instruments take it: its bytes from the
// start, as far as it goes or up to a limit.
struct FileImage {
    std::vector<uint8_t> bytes;
    bool failed = false;  // DOS reported an error; `bytes` holds what came before it
};

// Reads an open file from its start (whatever its position) through DOS, up
// to `limit` bytes. A read that returns fewer bytes than asked is the end of
// the file; an error ends it too and is kept in `failed`.
FileImage readFileImage(Dos& dos, int handle, size_t limit);

}  // namespace vx
