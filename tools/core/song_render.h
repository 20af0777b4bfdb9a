#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/song_import.h"
#include "platform/machine.h"
#include "platform/register_log.h"
#include "song/song.h"

namespace vx {

struct Player;

class SongRenderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How long a song render runs.
struct RenderLength {
    // Passes through the song. A pass ends where play comes back to a row of
    // the order table it has played before (the song wraps, or a jump leads
    // back): that row is where the next pass would begin.
    int passes = 1;
    // A fixed length in seconds instead, when above 0.
    double seconds = 0;
};

struct SongFile;

// Plays a song through the tracker's own replay code on an offline PC, the
// way the tracker plays it right after loading it: imported by the tracker's
// own import code, then song mode from order position 0 with the speed and
// play rate the load put in force. Sound comes from the chip
// (`ChipKind::Silent` makes no sound, for measuring); every chip write is
// kept as a register log.
class SongRenderer {
  public:
    // Throws SongRenderError when the tracker would load no song from the
    // file, with the tracker's reason. `trackerName` is the name the
    // tracker's loader would see (an HSC song is known by it); without one
    // the file is known by its contents alone.
    SongRenderer(std::span<const uint8_t> file, RenderLength length, ChipKind chip = ChipKind::Emulated,
                 const std::string& trackerName = {});
    SongRenderer(const SongFile& file, RenderLength length, ChipKind chip = ChipKind::Emulated);
    ~SongRenderer();
    SongRenderer(const SongRenderer&) = delete;
    SongRenderer& operator=(const SongRenderer&) = delete;

    // Renders up to n samples at 49716 Hz; fewer at the end. 0 once finished.
    size_t render(int16_t* out, size_t n);
    bool finished() const { return finished_; }
    uint64_t position() const;
    // The chip writes so far, sample-stamped; its end is the current position.
    RegisterLog registerLog() const;
    const Song& song() const;
    // What the import made of the file.
    const SongImport& imported() const { return imported_; }

  private:
    class OfflinePc;
    void observeTick();

    std::unique_ptr<OfflinePc> pc_;
    std::unique_ptr<Player> player_;
    PatternMemory patterns_;
    SongImport imported_;
    RegisterLog log_;
    RenderLength length_;
    uint64_t sampleLimit_ = 0;  // 0 = until the passes are done
    uint64_t lastTicks_ = 0;
    std::vector<bool> rowsPlayed_;
    int passesDone_ = 0;
    bool endAtNextRow_ = false;
    int lastPosition_ = -1;
    int previousPosition_ = 0;  // the row that has just started playing
    bool finished_ = false;
};

// The length of the given passes of a song in samples, played on a silent chip.
uint64_t measureSongSamples(std::span<const uint8_t> file, int passes = 1, const std::string& trackerName = {});
uint64_t measureSongSamples(const SongFile& file, int passes = 1);

}  // namespace vx
