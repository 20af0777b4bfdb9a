// The whole main screen drawn through the emulated VGA and scanned out, as
// after the help page: it must fit in one frame of 16 ms.
#include <benchmark/benchmark.h>

#include "platform/vga_frame.h"
#include "screen/screen_layout.h"
#include "screen/video_mode.h"
#include "shell/level_meters.h"
#include "shell/main_screen.h"
#include "shell/tracker.h"
#include "tests/support/tracker_rig.h"

namespace {

void BM_DrawScreenAndScanOut(benchmark::State& state) {
    vx::test::TrackerRig rig;
    vx::initScreen(rig.tracker);
    vx::Frame frame;
    for (auto _ : state) {
        vx::drawScreen(rig.tracker);
        rig.pc().vga.scanOut(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(BM_DrawScreenAndScanOut)->Unit(benchmark::kMillisecond);

void BM_DrawScreenOnly(benchmark::State& state) {
    vx::test::TrackerRig rig;
    vx::initScreen(rig.tracker);
    for (auto _ : state) {
        vx::drawScreen(rig.tracker);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawScreenOnly)->Unit(benchmark::kMillisecond);

// Once per timer tick during play: all 72 bars at full level.
void BM_LevelMetersFullTick(benchmark::State& state) {
    vx::test::TrackerRig rig;
    vx::initScreen(rig.tracker);
    rig.tracker.play.playRate = 50;
    for (auto _ : state) {
        for (auto& channel : rig.tracker.meters.level)
            for (uint8_t& level : channel)
                level = vx::kMeterMax;
        vx::drawLevelMeters(rig.tracker);
    }
}
BENCHMARK(BM_LevelMetersFullTick)->Unit(benchmark::kMicrosecond);

}  // namespace
