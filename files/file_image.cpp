#include "files/file_image.h"

#include <algorithm>

#include "platform/dos.h"

namespace vx {
namespace {

// DOS reads at most 64 KiB at once; half of it keeps every count positive as a 16-bit value.
constexpr uint16_t kReadChunk = 0x8000;

}  // namespace

FileImage readFileImage(Dos& dos, int handle, size_t limit) {
    FileImage image;
    if (!dos.seek(handle, 0)) {
        image.failed = true;
        return image;
    }
    while (image.bytes.size() < limit) {
        const size_t at = image.bytes.size();
        const auto count = uint16_t(std::min<size_t>(kReadChunk, limit - at));
        image.bytes.resize(at + count);
        const int32_t got = dos.read(handle, image.bytes.data() + at, count);
        image.bytes.resize(at + size_t(std::max<int32_t>(got, 0)));
        if (got < 0)
            image.failed = true;
        if (got < count)
            break;
    }
    return image;
}

}  // namespace vx
