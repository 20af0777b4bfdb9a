// What the undo history costs the main loop: the comparison every pass makes
// when nothing changed, the recording of one typed event, and an undo and
// redo of a step that changed every pattern.
#include <benchmark/benchmark.h>

#include "editors/undo_history.h"
#include "song/song.h"

namespace vx {
namespace {

struct BenchSong {
    BenchSong() {
        memory.attachTo(song);
        clearSongData(song);
        resetInstruments(song);
        history.reset(song);
    }
    PatternMemory memory;
    Song song{};
    UndoHistory history;
};

void BM_UndoRecordNothingChanged(benchmark::State& state) {
    BenchSong b;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.history.record(b.song, {}));
}
BENCHMARK(BM_UndoRecordNothingChanged);

void BM_UndoRecordOneEvent(benchmark::State& state) {
    BenchSong b;
    uint8_t value = 0;
    for (auto _ : state) {
        b.song.patterns[17][300] = ++value;
        b.history.name("note");
        benchmark::DoNotOptimize(b.history.record(b.song, {}));
    }
    state.counters["steps"] = double(b.history.stepCount());
    state.counters["bytes_per_step"] = double(b.history.bytesHeld()) / double(b.history.stepCount());
}
BENCHMARK(BM_UndoRecordOneEvent);

void BM_UndoAndRedoOfAWholeSongChange(benchmark::State& state) {
    BenchSong b;
    for (uint8_t* pattern : b.song.patterns)
        pattern[0] = 1;
    b.history.record(b.song, {});
    for (auto _ : state) {
        b.history.undo(b.song);
        b.history.redo(b.song);
    }
    state.counters["bytes_per_step"] = double(b.history.bytesHeld());
}
BENCHMARK(BM_UndoAndRedoOfAWholeSongChange);

}  // namespace
}  // namespace vx
