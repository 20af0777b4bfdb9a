#include "files/safe_save.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/dos.h"

namespace vx {
namespace {

constexpr size_t kWriteChunk = 0x8000;  // DOS writes at most 64 KB less one at a time
constexpr std::string_view kTemporaryName = "VXSAVE.$$$";
constexpr std::string_view kOtherTemporaryName = "VXSAVE2.$$$";  // for a save to the temporary name itself

bool writeAll(Dos& dos, int handle, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const auto count = uint16_t(std::min(bytes.size(), kWriteChunk));
        if (dos.write(handle, bytes.data(), count) != count)
            return false;  // a short write is a full disk
        bytes = bytes.subspan(count);
    }
    return true;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::toupper(uint8_t(x)) == std::toupper(uint8_t(y)); });
}

}  // namespace

std::string temporarySaveName(const char* name) {
    const std::string_view full(name);
    size_t directoryEnd = full.find_last_of("\\/");
    if (directoryEnd != std::string_view::npos)
        ++directoryEnd;
    else
        directoryEnd = full.size() >= 2 && full[1] == ':' ? 2 : 0;  // "C:SONG.VXM"
    const std::string_view directory = full.substr(0, directoryEnd);
    const std::string_view ownName = full.substr(directoryEnd);
    std::string temporary(directory);
    temporary += equalIgnoringCase(ownName, kTemporaryName) ? kOtherTemporaryName : kTemporaryName;
    return temporary;
}

FileSaveStatus saveFileSafely(Dos& dos, const char* name, std::span<const std::span<const uint8_t>> pieces,
                              const BeforePiece& beforePiece) {
    const std::string temporary = temporarySaveName(name);
    const int handle = dos.create(temporary.c_str());
    if (handle < 0)
        return FileSaveStatus::cannotCreate;
    bool written = true;
    for (size_t i = 0; i < pieces.size() && written; ++i) {
        if (beforePiece)
            beforePiece(i);
        written = writeAll(dos, handle, pieces[i]);
    }
    dos.close(handle);
    if (!written) {
        dos.remove(temporary.c_str());
        return FileSaveStatus::writeFailed;
    }
    if (!dos.rename(temporary.c_str(), name)) {
        dos.remove(temporary.c_str());
        return FileSaveStatus::cannotReplace;
    }
    return FileSaveStatus::saved;
}

}  // namespace vx
