#include "files/safe_save.h"

#include <algorithm>

#include "platform/dos.h"

namespace vx {
namespace {

constexpr size_t kWriteChunk = 0x8000;  // DOS writes at most 64 KB less one at a time

bool writeAll(Dos& dos, int handle, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const auto count = uint16_t(std::min(bytes.size(), kWriteChunk));
        if (dos.write(handle, bytes.data(), count) != count)
            return false;  // a short write is a full disk
        bytes = bytes.subspan(count);
    }
    return true;
}

}  // namespace

FileSaveStatus saveFileSafely(Dos& dos, const char* name, std::span<const std::span<const uint8_t>> pieces,
                              const BeforePiece& beforePiece) {
    const int handle = dos.createReplacement(name);
    if (handle < 0)
        return FileSaveStatus::cannotCreate;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (beforePiece)
            beforePiece(i);
        if (!writeAll(dos, handle, pieces[i])) {
            dos.close(handle);  // abandons the new file
            return FileSaveStatus::writeFailed;
        }
    }
    return dos.commitReplacement(handle) ? FileSaveStatus::saved : FileSaveStatus::cannotReplace;
}

}  // namespace vx
