// Render speed of the YM3812 emulation, in multiples of real time (49 716 samples/s).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/opl2/opl2.h"
#include "platform/register_log.h"

namespace {

constexpr size_t kBlock = 1024;

void reportRealTime(benchmark::State& state, size_t samplesPerIteration) {
    const double samples = double(state.iterations()) * double(samplesPerIteration);
    state.counters["x_realtime"] = benchmark::Counter(samples / vx::kOplSampleRate, benchmark::Counter::kIsRate);
}

// Registers of an operator pair on channel ch: AM/VIB/EGT/KSR/MULT, KSL/TL, AR/DR, SL/RR, WS.
struct Patch {
    uint8_t mod[5];
    uint8_t car[5];
    uint8_t feedbackConnection;
};

void setPatch(vx::Opl2& chip, int ch, const Patch& p) {
    const int slot = 6 * (ch / 3) + ch % 3;
    const int offset = slot + 2 * (slot / 6);
    const uint8_t bases[5] = {0x20, 0x40, 0x60, 0x80, 0xE0};
    for (int i = 0; i < 5; ++i) {
        chip.write(uint8_t(bases[i] + offset), p.mod[i]);
        chip.write(uint8_t(bases[i] + offset + 3), p.car[i]);
    }
    chip.write(uint8_t(0xC0 + ch), p.feedbackConnection);
}

void keyOn(vx::Opl2& chip, int ch, uint16_t fnumber, uint8_t block) {
    chip.write(uint8_t(0xA0 + ch), uint8_t(fnumber));
    chip.write(uint8_t(0xB0 + ch), uint8_t(0x20 | (block << 2) | (fnumber >> 8)));
}

void BM_Opl2_SustainedNote(benchmark::State& state) {
    vx::Opl2 chip;
    chip.write(0x01, 0x20);
    setPatch(chip, 0, {{0x21, 0x1A, 0xF2, 0x24, 0x00}, {0x21, 0x00, 0xF2, 0x24, 0x00}, 0x06});
    keyOn(chip, 0, 0x244, 4);
    std::vector<int16_t> out(kBlock);
    for (auto _ : state) {
        chip.generate(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state, kBlock);
}
BENCHMARK(BM_Opl2_SustainedNote);

// Nine channels of chords, each with its own instrument: FM and additive, feedback,
// all four waveforms, tremolo and vibrato on some.
void setUpChords(vx::Opl2& chip) {
    chip.write(0x01, 0x20);
    chip.write(0xBD, 0xC0);
    const Patch patches[9] = {
        {{0x21, 0x1A, 0xF2, 0x24, 0x00}, {0x21, 0x00, 0xF2, 0x24, 0x00}, 0x06},
        {{0x31, 0x10, 0xD3, 0x35, 0x01}, {0x21, 0x02, 0xA3, 0x45, 0x00}, 0x0A},
        {{0x61, 0x22, 0xF5, 0x17, 0x02}, {0x21, 0x00, 0xF4, 0x17, 0x00}, 0x01},
        {{0xA1, 0x16, 0x84, 0x26, 0x00}, {0x61, 0x03, 0x85, 0x26, 0x01}, 0x0C},
        {{0x01, 0x28, 0xFA, 0x02, 0x03}, {0x01, 0x04, 0xF8, 0x35, 0x00}, 0x0E},
        {{0x22, 0x1E, 0x72, 0x14, 0x00}, {0xE1, 0x00, 0x73, 0x14, 0x02}, 0x03},
        {{0x23, 0x0F, 0xE1, 0x11, 0x01}, {0x21, 0x05, 0xE2, 0x13, 0x00}, 0x08},
        {{0x41, 0x20, 0xC6, 0x44, 0x00}, {0x41, 0x01, 0xC5, 0x44, 0x03}, 0x05},
        {{0x27, 0x18, 0xB4, 0x25, 0x02}, {0x22, 0x00, 0xB3, 0x25, 0x00}, 0x0B},
    };
    const uint16_t fnums[3] = {0x244, 0x2B2, 0x306};  // a major triad
    for (int ch = 0; ch < 9; ++ch) {
        setPatch(chip, ch, patches[ch]);
        keyOn(chip, ch, fnums[ch % 3], uint8_t(3 + ch / 3));
    }
}

void BM_Opl2_NineChannelChords(benchmark::State& state) {
    vx::Opl2 chip;
    setUpChords(chip);
    std::vector<int16_t> out(kBlock);
    for (auto _ : state) {
        chip.generate(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state, kBlock);
}
BENCHMARK(BM_Opl2_NineChannelChords);

// The chords with one register write before every sample: writeNext(chip, n) makes the
// n-th write.
template <typename WriteNext>
void renderWritingEverySample(benchmark::State& state, WriteNext writeNext) {
    vx::Opl2 chip;
    setUpChords(chip);
    int16_t sample = 0;
    uint32_t n = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < kBlock; ++i) {
            writeNext(chip, n++);
            chip.generate(&sample, 1);
            benchmark::DoNotOptimize(sample);
        }
    }
    reportRealTime(state, kBlock);
}

// A pitch slide on channel 0.
void BM_Opl2_WriteEverySample(benchmark::State& state) {
    renderWritingEverySample(state, [](vx::Opl2& chip, uint32_t n) { chip.write(0xA0, uint8_t(n)); });
}
BENCHMARK(BM_Opl2_WriteEverySample);

// Round the registers a replay writes most, each on the next channel in turn: an F-number
// (slide), a carrier and a modulator level (volume), the key/block register with the key kept.
void BM_Opl2_WriteEverySampleMixed(benchmark::State& state) {
    renderWritingEverySample(state, [](vx::Opl2& chip, uint32_t n) {
        const int ch = int(n % 9);
        const int slot = 6 * (ch / 3) + ch % 3;
        const int offset = slot + 2 * (slot / 6);
        switch (n / 9 % 4) {
            case 0:
                chip.write(uint8_t(0xA0 + ch), uint8_t(n >> 2));
                break;
            case 1:
                chip.write(uint8_t(0x43 + offset), uint8_t(n >> 4 & 0x3F));
                break;
            case 2:
                chip.write(uint8_t(0x40 + offset), uint8_t(0x10 + (n >> 5 & 0x0F)));
                break;
            default:
                chip.write(uint8_t(0xB0 + ch), uint8_t(0x20 | (3 + ch / 3) << 2 | 2));
                break;
        }
    });
}
BENCHMARK(BM_Opl2_WriteEverySampleMixed);

// Reading the text log of a write every sample (ten seconds, 497 160 lines): how many
// times real time the reader goes, to set beside the chip's figure above.
void BM_RegisterLog_ParseWriteEverySample(benchmark::State& state) {
    vx::RegisterLog log;
    for (uint64_t i = 0; i < 10 * vx::kOplSampleRate; ++i)
        log.events.push_back(vx::RegisterEvent::write(i, 0xA0, uint8_t(i)));
    log.endSample = 10 * vx::kOplSampleRate;
    std::ostringstream text;
    vx::writeRegisterLog(text, log);
    const std::string body = text.str();
    for (auto _ : state) {
        const vx::RegisterLog parsed = vx::parseRegisterLog(std::string_view(body));
        benchmark::DoNotOptimize(parsed.events.data());
    }
    reportRealTime(state, log.endSample);
}
BENCHMARK(BM_RegisterLog_ParseWriteEverySample)->Unit(benchmark::kMillisecond);

}  // namespace
