// How fast the tracker's replay plus the chip render a song: one minute of a
// nine-channel song, reported as a multiple of real time.
#include <benchmark/benchmark.h>

#include <vector>

#include "files/module_format.h"
#include "tools/core/song_render.h"

namespace vx {
namespace {

std::vector<uint8_t> nineChannelSong() {
    Song song{};
    PatternMemory memory;
    memory.attachTo(song);
    clearSongData(song);
    resetInstruments(song);
    // Nine instruments of different colours: FM and additive, feedback, waveforms.
    for (int i = 1; i <= 9; ++i) {
        const uint8_t regs[11] = {uint8_t(0x20 | i),
                                  uint8_t(0x10 + i),
                                  0xF3,
                                  0x45,
                                  uint8_t(i % 4),
                                  0x21,
                                  0x00,
                                  0xD2,
                                  0x36,
                                  uint8_t((i + 1) % 4),
                                  uint8_t((i % 8) << 1 | (i & 1))};
        std::copy(regs, regs + 11, song.instrument(i).registers);
    }
    song.songLength = 2;
    song.orderTable[0] = 0;
    song.orderTable[1] = 1;
    for (int p = 0; p < 2; ++p)
        for (int row = 0; row < 64; row += 2)
            for (int c = 0; c < 9; ++c) {
                const uint8_t note = uint8_t(1 + (row / 2 + c * 3 + p) % 12);
                const uint8_t command = (c % 3 == 0) ? 0 : (c % 3 == 1 ? 1 : 8);
                song.setEvent(p, row, c, Event{note, uint8_t(2 + c % 5), uint8_t(c + 1), command, uint8_t(row % 20)});
            }
    return writeModule(song, ModuleVariant::plain).bytes;
}

void BM_RenderOneMinuteOfNineChannels(benchmark::State& state) {
    const std::vector<uint8_t> file = nineChannelSong();
    std::vector<int16_t> buffer(4096);
    uint64_t samples = 0;
    for (auto _ : state) {
        SongRenderer renderer(file, {1, 60.0});
        while (size_t n = renderer.render(buffer.data(), buffer.size()))
            samples += n;
        benchmark::DoNotOptimize(buffer.data());
    }
    // Samples per second of CPU time over the chip's rate: multiples of real time.
    state.counters["x_realtime"] = benchmark::Counter(double(samples) / kOplSampleRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderOneMinuteOfNineChannels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace vx
