#include "files/hsc_import.h"

#include <algorithm>
#include <vector>

#include "files/file_loader.h"
#include "files/hsc_format.h"
#include "platform/dos.h"
#include "screen/status_line.h"
#include "shell/clear_song.h"
#include "shell/tracker.h"

namespace vx {
namespace {

constexpr char kHscLoadedMessage[] = "HSC-Tune has been loaded!       ";
static_assert(sizeof kHscLoadedMessage - 1 == kStatusLength);

// The file from its start, as far as a HSC song can reach. A read error
// counts as the end of the file.
std::vector<uint8_t> readHscImage(Dos& dos, int handle) {
    std::vector<uint8_t> image(kHscReadLimit);
    size_t filled = 0;
    if (dos.seek(handle, 0)) {
        while (filled < image.size()) {
            const auto count = uint16_t(std::min<size_t>(image.size() - filled, 0xFFFF));
            const int32_t got = dos.read(handle, image.data() + filled, count);
            if (got <= 0)
                break;
            filled += size_t(got);
        }
    }
    image.resize(filled);
    return image;
}

}  // namespace

void importHscSong(Tracker& t, int handle) {
    if (!songLoadGuard(t))
        return;
    clearSong(t);  // stops play before the song is touched
    const std::vector<uint8_t> image = readHscImage(t.pc.dos, handle);
    readHscSong(image, t.song);
    finishSongLoad(t);
    showStatus(t, kHscLoadedMessage);
}

}  // namespace vx
