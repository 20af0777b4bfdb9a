#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/headless/headless_host.h"
#include "shell/tracker.h"
#include "song/song.h"

namespace vx::test {

// A folder of its own for a test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("vorbix-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

// A headless PC whose drive C: is a temporary folder (the tests never see
// the real file system) and a console that is captured.
inline HeadlessConfig headlessConfig(const std::filesystem::path& driveC, ChipKind chip = ChipKind::Silent) {
    HeadlessConfig config;
    config.chip = chip;
    config.dos.drives = {};
    config.dos.drives[kDriveC] = Drive::folder(driveC);
    config.dos.startDrive = kDriveC;
    config.dos.startDirectory = driveC;
    config.dos.clockStartSeconds = 12 * 3600;
    return config;
}

// A tracker on a headless PC that tests drive directly, on their own thread,
// without running the program's start-up or main loop: the song has its
// pattern memory and default instruments, the chip is detected and reset.
// Timer ticks run when the test renders the audio stream (tick()).
struct TrackerRig {
    explicit TrackerRig(ChipKind chip = ChipKind::Silent)
        : host(headlessConfig(folder.path(), chip)), tracker(host.machine()) {
        memory.attachTo(tracker.song);
        tracker.song.songLength = 1;
        resetInstruments(tracker.song);
    }

    Machine& pc() { return host.machine(); }
    const std::vector<Opl2Write>& writes() { return host.opl2Log(); }
    void clearWrites() { host.machine().opl2.clearLog(); }

    // Renders the audio stream up to and including the next timer tick and
    // returns the chip writes that tick made.
    std::vector<Opl2Write> tick() {
        Machine& m = host.machine();
        const size_t before = m.opl2.log().size();
        const uint64_t ticks = m.audio.ticks();
        std::vector<int16_t> buffer(m.audio.samplesUntilNextTick() + 1);
        m.audio.render(buffer.data(), buffer.size() - 1);
        while (m.audio.ticks() == ticks)
            m.audio.render(buffer.data(), 1);
        return {m.opl2.log().begin() + static_cast<std::ptrdiff_t>(before), m.opl2.log().end()};
    }

    TempFolder folder;
    HeadlessHost host;
    PatternMemory memory;
    Tracker tracker;
};

}  // namespace vx::test
