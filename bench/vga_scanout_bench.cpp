// Scan-out of one full tracker frame (720x480, 16 colours), against copying a
// frame of the same size as the floor any presenter pays anyway.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/vga.h"
#include "tests/vga/vga_fixtures.h"

namespace {

// The tracker's mode with every byte of every plane written.
struct TrackerScreen {
    vx::ManualClock clock;
    vx::Vga vga{clock};
    TrackerScreen() {
        vx::vgatest::setTrackerMode(vga);
        for (int p = 0; p < 4; ++p) {
            vx::vgatest::seqOut(vga, 0x02, uint8_t(1 << p));
            for (uint32_t a = 0; a < vx::Vga::kPlaneSize; ++a)
                vga.writeMemory(a, uint8_t(a * 29 + p * 71));
        }
        vx::vgatest::seqOut(vga, 0x02, 0x0F);
        vx::vgatest::crtcOut(vga, 0x0C, uint8_t(100 * 90 >> 8));
        vx::vgatest::crtcOut(vga, 0x0D, uint8_t(100 * 90));
    }
};

void BM_VgaScanOutTrackerFrame(benchmark::State& state) {
    TrackerScreen screen;
    vx::Frame frame;
    for (auto _ : state) {
        screen.vga.scanOut(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VgaScanOutTrackerFrame);

void BM_VgaScanOutBaselineFrameCopy(benchmark::State& state) {
    const std::vector<uint32_t> source(720 * 480, 0xFF123456u);
    std::vector<uint32_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VgaScanOutBaselineFrameCopy);

}  // namespace
