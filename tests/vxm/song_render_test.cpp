#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "files/module_format.h"
#include "platform/opl2/opl2.h"
#include "platform/opl2/register_log_player.h"
#include "platform/vgm.h"
#include "support/tracker_rig.h"
#include "tools/core/song_render.h"

namespace vx {
namespace {

constexpr uint64_t kClocksPerTick = 23863;  // play rate 50

// A small song: one instrument, a note on each of the first rows of every
// pattern in its order table.
struct SongBuilder {
    Song song{};
    PatternMemory memory;
    SongBuilder() {
        memory.attachTo(song);
        clearSongData(song);
        resetInstruments(song);
        Instrument& piano = song.instrument(1);
        const uint8_t regs[11] = {0x01, 0x10, 0xF2, 0x74, 0x00, 0x01, 0x00, 0xF2, 0x54, 0x00, 0x06};
        std::copy(regs, regs + 11, piano.registers);
    }
    void note(int pattern, int row, int track, uint8_t note, uint8_t command = 0, uint8_t parameter = 0) {
        song.setEvent(pattern, row, track, Event{note, 4, 1, command, parameter});
    }
    std::vector<uint8_t> file() const { return writeModule(song, ModuleVariant::plain).bytes; }
};

std::vector<int16_t> renderAll(SongRenderer& renderer) {
    std::vector<int16_t> audio, chunk(4096);
    while (size_t n = renderer.render(chunk.data(), chunk.size()))
        audio.insert(audio.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
    return audio;
}

// The sample at which channel 0 next loads an instrument for a note (its
// C0h register; pitch changes alone never write it), at or after a sample.
uint64_t firstKeyOn(const RegisterLog& log, uint64_t from = 1) {
    for (const RegisterEvent& e : log.events)
        if (e.sample >= from && e.reg == 0xC0)
            return e.sample;
    return ~0ull;
}

TEST(SongRender, OnePassEndsWhereTheSongComesBackToItsFirstRow) {
    SongBuilder b;
    b.note(0, 0, 0, 1);
    SongRenderer renderer(b.file(), {1, 0}, ChipKind::Silent);
    renderAll(renderer);
    const RegisterLog log = renderer.registerLog();
    const uint64_t rowZero = firstKeyOn(log);
    ASSERT_NE(rowZero, ~0ull);
    // 64 rows of 6 ticks later row 0 would start again: that is the end.
    const double pass = 64.0 * 6 * kClocksPerTick / 24;
    EXPECT_NEAR(double(renderer.position() - rowZero), pass, 1.0);
    // The row that would begin the next pass starts exactly at the end.
    EXPECT_EQ(firstKeyOn(log, rowZero + 1), renderer.position());
}

TEST(SongRender, LoopsAndSecondsSetTheLength) {
    SongBuilder b;
    b.note(0, 0, 0, 1);
    const auto file = b.file();
    const uint64_t one = measureSongSamples(file, 1);
    const uint64_t three = measureSongSamples(file, 3);
    const double pass = 64.0 * 6 * kClocksPerTick / 24;
    EXPECT_NEAR(double(three - one), 2 * pass, 2.0);

    SongRenderer timed(file, {1, 2.5}, ChipKind::Silent);
    renderAll(timed);
    EXPECT_EQ(timed.position(), static_cast<uint64_t>(2.5 * kOplSampleRate + 0.5));
}

TEST(SongRender, AJumpBackEndsThePassAtTheJumpTarget) {
    // Order 0, 1, 2; the last row of position 2 jumps back to position 1.
    SongBuilder b;
    b.song.songLength = 3;
    b.song.orderTable[0] = 0;
    b.song.orderTable[1] = 1;
    b.song.orderTable[2] = 2;
    b.note(0, 0, 0, 1);
    b.note(1, 0, 0, 5);
    b.note(2, 63, 1, 0, 5, 1);  // command 5: jump to position 1
    const uint64_t samples = measureSongSamples(b.file());
    // Three patterns play, then position 1 would come again.
    const double expected = 3 * 64.0 * 6 * kClocksPerTick / 24;
    EXPECT_GT(double(samples), expected);
    EXPECT_LT(double(samples), expected + 2 * double(kClocksPerTick) / 24 + 3000);
}

TEST(SongRender, SoundsAndItsVgmPlaysBackTheSameWrites) {
    SongBuilder b;
    for (int row = 0; row < 64; row += 4)
        b.note(0, row, row % 9, static_cast<uint8_t>(1 + row % 12));
    const auto file = b.file();

    SongRenderer renderer(file, {1, 0});
    const std::vector<int16_t> audio = renderAll(renderer);
    double energy = 0;
    for (int16_t s : audio)
        energy += double(s) * s;
    EXPECT_GT(std::sqrt(energy / double(audio.size())), 100.0) << "the song is not silent";

    // Through a VGM file and back: the same writes in the same order, each
    // within the VGM's 44100 Hz timing of where it was.
    const RegisterLog original = renderer.registerLog();
    test::TempFolder folder;
    const std::string path = (folder.path() / "song.vgm").string();
    writeVgm(path, original);
    const RegisterLog back = readVgm(path);
    std::vector<RegisterEvent> writes;
    for (const RegisterEvent& e : original.events)
        if (e.kind == RegisterEvent::Kind::Write)
            writes.push_back(e);
    ASSERT_EQ(back.events.size(), writes.size());
    for (size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(back.events[i].reg, writes[i].reg);
        EXPECT_EQ(back.events[i].value, writes[i].value);
        EXPECT_LE(std::llabs(int64_t(back.events[i].sample) - int64_t(writes[i].sample)), 2) << "write " << i;
    }
    // And it sounds the same: the two renders differ only where a write moved
    // by a sample.
    Opl2 chip;
    RegisterLogPlayer player(back, chip);
    std::vector<int16_t> replayed(audio.size());
    player.render(replayed.data(), replayed.size());
    double diff = 0;
    for (size_t i = 0; i < audio.size(); ++i)
        diff += std::abs(double(audio[i]) - replayed[i]);
    EXPECT_LT(diff / double(audio.size()), 0.05 * std::sqrt(energy / double(audio.size())));
}

TEST(SongRender, RefusesWhatIsNoModule) {
    const std::vector<uint8_t> junk(2000, 0x41);
    EXPECT_THROW(SongRenderer(junk, {1, 0}), SongRenderError);
    EXPECT_THROW(SongRenderer(std::vector<uint8_t>{}, {1, 0}), SongRenderError);
}

}  // namespace
}  // namespace vx
