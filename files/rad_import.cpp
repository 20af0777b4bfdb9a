#include "files/rad_import.h"

#include <algorithm>
#include <vector>

#include "files/file_loader.h"
#include "files/rad_format.h"
#include "platform/dos.h"
#include "screen/status_line.h"
#include "shell/clear_song.h"
#include "shell/tracker.h"

namespace vx {
namespace {

constexpr char kUnknownVersionMessage[] = "Unknown RAD-Module-Version!?    ";
constexpr char kConvertingMessage[] = "Converting RAD-Adlib-Module...  ";
constexpr char kLoadedMessage[] = "RAD-Module loaded!              ";
static_assert(sizeof kUnknownVersionMessage - 1 == kStatusLength && sizeof kConvertingMessage - 1 == kStatusLength &&
              sizeof kLoadedMessage - 1 == kStatusLength);

// Pattern offsets are 16-bit, so a RAD song's data starts in the first 64 KiB;
// twice that leaves room for the last pattern and reads nothing absurd.
constexpr size_t kRadReadLimit = size_t(1) << 17;
constexpr uint16_t kReadChunk = 0x8000;

// The file from its start, as far as it goes (or up to the limit); a read
// error ends it.
std::vector<uint8_t> readFileImage(Dos& dos, int handle) {
    std::vector<uint8_t> bytes;
    if (!dos.seek(handle, 0))
        return bytes;
    while (bytes.size() < kRadReadLimit) {
        const size_t at = bytes.size();
        const auto count = uint16_t(std::min<size_t>(kReadChunk, kRadReadLimit - at));
        bytes.resize(at + count);
        const int32_t got = dos.read(handle, bytes.data() + at, count);
        bytes.resize(at + size_t(std::max<int32_t>(got, 0)));
        if (got < count)
            break;
    }
    return bytes;
}

}  // namespace

void importRadSong(Tracker& t, int handle) {
    if (!songLoadGuard(t))
        return;
    const std::vector<uint8_t> file = readFileImage(t.pc.dos, handle);
    if (radVersion(file) != kRadVersion) {
        showStatus(t, kUnknownVersionMessage);
        return;
    }
    clearSong(t);  // stops play first
    resetInstruments(t.song);
    showStatus(t, kConvertingMessage);
    convertRadSong(file, t.song);
    finishSongLoad(t);
    showStatus(t, kLoadedMessage);
}

}  // namespace vx
