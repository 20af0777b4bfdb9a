#include "files/sadt_import.h"

#include <algorithm>
#include <vector>

#include "files/file_loader.h"
#include "files/sadt_format.h"
#include "platform/dos.h"
#include "screen/status_line.h"
#include "shell/clear_song.h"
#include "shell/tracker.h"

namespace vx {

namespace {

constexpr char kUnknownVersionMessage[] = "Unknown SAdT-Module-Version!?   ";
constexpr char kLoadingMessage[] = "Loading Surprise-Adlib-Module...";
constexpr char kLoadedMessage[] = "SAdT-Tune loaded!               ";
static_assert(sizeof kUnknownVersionMessage - 1 == kStatusLength && sizeof kLoadingMessage - 1 == kStatusLength &&
              sizeof kLoadedMessage - 1 == kStatusLength);

// The file from its start, as far as a SAdT song can reach. A read error
// counts as the end of the file.
std::vector<uint8_t> readSadtFile(Dos& dos, int handle) {
    std::vector<uint8_t> bytes(sadt_layout::kLargestFile);
    size_t have = 0;
    if (dos.seek(handle, 0)) {
        while (have < bytes.size()) {
            const auto count = uint16_t(std::min<size_t>(bytes.size() - have, 0x8000));
            const int32_t got = dos.read(handle, bytes.data() + have, count);
            if (got <= 0)
                break;
            have += size_t(got);
        }
    }
    bytes.resize(have);
    return bytes;
}

}  // namespace

void importSadtSong(Tracker& t, int handle) {
    if (!songLoadGuard(t))
        return;
    const std::vector<uint8_t> file = readSadtFile(t.pc.dos, handle);
    if (sadtVersion(file) != kSadtVersion) {
        showStatus(t, kUnknownVersionMessage);
        return;
    }
    clearSong(t);  // stops play first
    resetInstruments(t.song);
    showStatus(t, kLoadingMessage);

    const uint8_t rate = convertSadtSong(file, t.song);
    {
        // Not playing now: the timer takes the rate when play starts.
        InterruptsDisabled guard(t.pc.interruptFlag());
        t.play.playRate = rate;
    }
    finishSongLoad(t);
    showStatus(t, kLoadedMessage);
}

}  // namespace vx
