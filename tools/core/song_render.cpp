#include "tools/core/song_render.h"

#include <algorithm>
#include <filesystem>

#include "platform/poll_hook.h"
#include "song/chip_access.h"
#include "song/play_control.h"
#include "song/player.h"
#include "tools/core/song_file.h"

namespace vx {

namespace {

constexpr uint64_t kNsPerSecond = 1'000'000'000;
constexpr uint64_t kPollCostNs = 10'000;
// A song that never comes back to a row it played still ends: an hour.
constexpr uint64_t kLongestPassSamples = uint64_t{3600} * kOplSampleRate;

DosConfig offlineDos() {
    DosConfig config;
    config.drives = {};
    config.drives[kDriveC] = Drive::folder(std::filesystem::temp_directory_path());
    config.startDirectory = std::filesystem::temp_directory_path();
    config.console = [](std::string_view) {};
    config.clockStartSeconds = 0;
    return config;
}

}  // namespace

// A PC with no window and no user: its clock moves only when the program
// waits, and sound time is whatever the renderer renders.
class SongRenderer::OfflinePc final : public PollHook {
  public:
    explicit OfflinePc(ChipKind chip) : machine(clock, *this, {true, chip, offlineDos()}) {}

    void onPoll(PollKind kind) override {
        if (kind == PollKind::Retrace && !machine.vga.inVerticalRetrace())
            clock.set(std::max(machine.vga.nextRetraceStartNs(), clock.nowNs() + 1));
        else
            clock.advance(kPollCostNs);
    }

    ManualClock clock;
    Machine machine;
};

SongRenderer::SongRenderer(const SongFile& file, RenderLength length, ChipKind chip)
    : SongRenderer(file.bytes, length, chip, file.trackerName) {}

SongRenderer::SongRenderer(std::span<const uint8_t> file, RenderLength length, ChipKind chip,
                           const std::string& trackerName)
    : pc_(std::make_unique<OfflinePc>(chip)), length_(length), rowsPlayed_(kOrderTableSize * kRowsPerPattern) {
    Machine& machine = pc_->machine;
    player_ = std::make_unique<Player>(machine);
    Player& p = *player_;
    patterns_.attachTo(p.song);
    resetInstruments(p.song);

    imported_ = importSongFile(trackerName.c_str(), file, p.song);
    if (!imported_.imported())
        throw SongRenderError(refusalText(imported_));

    machine.opl2.setWriteObserver(
        [this](const Opl2Write& w) { log_.events.push_back(RegisterEvent::write(w.sample, w.reg, w.value)); });
    detectChip(p);
    if (!p.chip.present)
        throw SongRenderError("no chip");
    setPlaybackDefaults(p);
    p.play.speed = imported_.speed;
    p.play.playRate = imported_.playRate;
    stopReplay(p);
    startSongPlay(p, 0);

    if (length_.seconds > 0)
        sampleLimit_ = static_cast<uint64_t>(length_.seconds * kOplSampleRate + 0.5);
    lastTicks_ = machine.audio.ticks();
    // The first row to be played counts as played: coming back to it ends the pass.
    lastPosition_ = p.play.orderPosition * kRowsPerPattern + p.play.row;
    rowsPlayed_[lastPosition_] = true;
}

SongRenderer::~SongRenderer() = default;

uint64_t SongRenderer::position() const {
    return pc_->machine.audio.position();
}

const Song& SongRenderer::song() const {
    return player_->song;
}

RegisterLog SongRenderer::registerLog() const {
    RegisterLog log = log_;
    log.endSample = position();
    return log;
}

// After each timer tick: has play come back to a row it played in this pass?
// The play position is the row to be played next, so the revisit is seen
// while the row before it still sounds; the pass ends when that row starts.
void SongRenderer::observeTick() {
    const PlayState& play = player_->play;
    const int now = play.orderPosition * kRowsPerPattern + play.row;
    if (now == lastPosition_)
        return;
    previousPosition_ = lastPosition_;
    lastPosition_ = now;
    if (endAtNextRow_) {
        endAtNextRow_ = false;
        if (++passesDone_ >= length_.passes) {
            finished_ = true;
            return;
        }
        std::fill(rowsPlayed_.begin(), rowsPlayed_.end(), false);
        rowsPlayed_[previousPosition_] = true;
    }
    if (rowsPlayed_[now])
        endAtNextRow_ = true;
    else
        rowsPlayed_[now] = true;
}

size_t SongRenderer::render(int16_t* out, size_t n) {
    AudioStream& audio = pc_->machine.audio;
    size_t done = 0;
    while (done < n && !finished_) {
        uint64_t chunk = std::max<uint64_t>(audio.samplesUntilNextTick(), 1);
        chunk = std::min<uint64_t>(chunk, n - done);
        const uint64_t limit = sampleLimit_ ? sampleLimit_ : uint64_t(length_.passes) * kLongestPassSamples;
        chunk = std::min<uint64_t>(chunk, limit - audio.position());
        audio.render(out + done, chunk);
        done += chunk;
        if (audio.ticks() != lastTicks_) {
            lastTicks_ = audio.ticks();
            if (!sampleLimit_)
                observeTick();
        }
        if (audio.position() >= limit)
            finished_ = true;
    }
    return done;
}

uint64_t measureSongSamples(const SongFile& file, int passes) {
    return measureSongSamples(file.bytes, passes, file.trackerName);
}

uint64_t measureSongSamples(std::span<const uint8_t> file, int passes, const std::string& trackerName) {
    SongRenderer renderer(file, {passes, 0}, ChipKind::Silent, trackerName);
    std::vector<int16_t> scratch(1 << 14);
    while (renderer.render(scratch.data(), scratch.size()) > 0) {
    }
    return renderer.position();
}

}  // namespace vx
