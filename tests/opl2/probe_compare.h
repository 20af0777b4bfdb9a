#pragma once
// Comparing the emulator with the die: render a probe log, load the die's FLAC, align,
// and measure how far apart they are.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/opl2/opl2.h"
#include "platform/opl2/opl2_registers.h"
#include "platform/opl2/register_log_player.h"
#include "platform/register_log.h"
#include "support/test_paths.h"

namespace vx::test {

inline std::filesystem::path probeDir() {
    return sharedTestdata("opl2");
}

// Mono 16-bit samples of a WAV/FLAC file; empty when it cannot be read.
inline std::vector<int16_t> loadAudio(const std::string& path, int* sampleRate = nullptr) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<int16_t> samples(size_t(info.frames) * size_t(info.channels));
    sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    if (sampleRate)
        *sampleRate = info.samplerate;
    if (info.channels != 1)
        return {};
    return samples;
}

inline std::vector<int16_t> renderProbe(const std::string& name) {
    const RegisterLog log = readRegisterLog((probeDir() / (name + ".log")).string());
    Opl2 chip;
    return renderRegisterLog(log, chip);
}

// Whether a write reaches the rhythm section's slots (12-17): the registers of channels 6-8
// and of their operators, and BDh.
inline bool reachesRhythmSlots(uint8_t reg) {
    if (reg == 0xBD)
        return true;
    if (reg >= 0xA0 && reg < 0xD0)
        return (reg & 0x0F) >= 6 && (reg & 0x0F) <= 8;
    return reg >= 0x20 && opl2::slotOfOffset(reg & 0x1F) >= 12;
}

// The die simulation applies a log's writes at bus speed: each write 100 master clocks
// (1.39 samples) after the one before, a sample's first write 64 clocks into it. A write
// lands within a sample, so some slots see it a sample before others: the slots of
// channels 6-8 (the rhythm section) see it a sample before those of channel 0. Played this
// way the chip's own timing questions (free-running phases of drums that are not keyed,
// the noise generator, vibrato phase, envelope steps of drums keyed by one write) can be
// compared sample for sample. The two constants were measured on rhy_tc (W = 100 or 101
// clocks fit every probe), the early slots on rhythm_all against the envelope counter
// that the channel 0 probes fix.
inline std::vector<int16_t> renderProbeAtDieTiming(const std::string& name) {
    constexpr long kClocksPerSample = 72, kWriteClocks = 100, kFirstWriteClock = 64;
    const RegisterLog log = readRegisterLog((probeDir() / (name + ".log")).string());
    RegisterLog timed;
    timed.endSample = log.endSample;
    long previous = -kWriteClocks;
    for (const RegisterEvent& e : log.events) {
        const long clock = std::max(long(e.sample) * kClocksPerSample + kFirstWriteClock, previous + kWriteClocks);
        previous = clock;
        uint64_t sample = uint64_t(clock / kClocksPerSample);
        if (e.kind == RegisterEvent::Kind::Write && reachesRhythmSlots(e.reg) && sample > 0)
            --sample;
        timed.events.push_back({sample, e.kind, e.reg, e.value});
    }
    std::stable_sort(timed.events.begin(), timed.events.end(),
                     [](const RegisterEvent& a, const RegisterEvent& b) { return a.sample < b.sample; });
    Opl2 chip;
    return renderRegisterLog(timed, chip);
}

inline std::vector<int16_t> loadDie(const std::string& name) {
    return loadAudio((probeDir() / (name + ".die.flac")).string());
}

struct Comparison {
    int lag = 0;  // die sample i + lag lines up with our sample i
    size_t compared = 0;
    size_t mismatches = 0;
    std::optional<size_t> firstMismatch;  // in our samples
    int maxAbsDiff = 0;
    double rmsDiff = 0;
    // Samples of ours found nowhere in the die within +-window samples (see withinTiming).
    size_t outsideTimingWindow = 0;
};

inline std::optional<size_t> firstNonzero(const std::vector<int16_t>& x) {
    const auto it = std::find_if(x.begin(), x.end(), [](int16_t v) { return v != 0; });
    if (it == x.end())
        return std::nullopt;
    return size_t(it - x.begin());
}

// Lag that lines up the first nonzero samples (the README's alignment rule).
inline std::optional<int> lagFromFirstNonzero(const std::vector<int16_t>& ours, const std::vector<int16_t>& die) {
    const auto a = firstNonzero(ours);
    const auto b = firstNonzero(die);
    if (!a || !b)
        return std::nullopt;
    return int(*b) - int(*a);
}

inline Comparison compareAt(const std::vector<int16_t>& ours, const std::vector<int16_t>& die, int lag,
                            int timingWindow = 0) {
    Comparison c;
    c.lag = lag;
    double sumSquares = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        const long j = long(i) + lag;
        if (j < 0 || j >= long(die.size()))
            continue;
        ++c.compared;
        const int diff = int(ours[i]) - int(die[size_t(j)]);
        if (diff == 0)
            continue;
        ++c.mismatches;
        if (!c.firstMismatch)
            c.firstMismatch = i;
        c.maxAbsDiff = std::max(c.maxAbsDiff, std::abs(diff));
        sumSquares += double(diff) * diff;
        if (timingWindow > 0) {
            bool found = false;
            for (long k = j - timingWindow; k <= j + timingWindow && !found; ++k)
                found = k >= 0 && k < long(die.size()) && die[size_t(k)] == ours[i];
            if (!found)
                ++c.outsideTimingWindow;
        }
    }
    if (c.compared)
        c.rmsDiff = std::sqrt(sumSquares / double(c.compared));
    return c;
}

// The lag within +-maxLag with the fewest mismatching samples.
inline Comparison compareBestLag(const std::vector<int16_t>& ours, const std::vector<int16_t>& die, int maxLag = 4,
                                 int timingWindow = 0) {
    Comparison best;
    bool first = true;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        const Comparison c = compareAt(ours, die, lag, timingWindow);
        if (first || c.mismatches < best.mismatches)
            best = c;
        first = false;
    }
    return best;
}

inline std::string describe(const Comparison& c) {
    std::string s = "lag " + std::to_string(c.lag) + ", " + std::to_string(c.mismatches) + " of " +
                    std::to_string(c.compared) + " samples differ";
    if (c.firstMismatch)
        s += " (first at " + std::to_string(*c.firstMismatch) + ", max |diff| " + std::to_string(c.maxAbsDiff) +
             ", rms " + std::to_string(c.rmsDiff) + ", outside timing window " + std::to_string(c.outsideTimingWindow) +
             ")";
    return s;
}

inline double rmsLevel(const std::vector<int16_t>& x, size_t from = 0) {
    double sum = 0;
    for (size_t i = from; i < x.size(); ++i)
        sum += double(x[i]) * x[i];
    return x.size() > from ? std::sqrt(sum / double(x.size() - from)) : 0.0;
}

// Welch power spectrum: Hann-windowed 2048-sample frames, half overlapping.
inline std::vector<double> powerSpectrum(const std::vector<int16_t>& x, size_t from = 0) {
    constexpr size_t kFrame = 2048;
    std::vector<double> power(kFrame / 2, 0.0);
    std::vector<std::complex<double>> buf(kFrame);
    for (size_t start = from; start + kFrame <= x.size(); start += kFrame / 2) {
        for (size_t i = 0; i < kFrame; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kFrame);
            buf[i] = w * x[start + i];
        }
        // Iterative radix-2 FFT.
        for (size_t i = 1, j = 0; i < kFrame; ++i) {
            size_t bit = kFrame >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap(buf[i], buf[j]);
        }
        for (size_t len = 2; len <= kFrame; len <<= 1) {
            const std::complex<double> step = std::polar(1.0, -2 * M_PI / double(len));
            for (size_t i = 0; i < kFrame; i += len) {
                std::complex<double> w = 1;
                for (size_t k = 0; k < len / 2; ++k, w *= step) {
                    const auto u = buf[i + k];
                    const auto v = buf[i + k + len / 2] * w;
                    buf[i + k] = u + v;
                    buf[i + k + len / 2] = u - v;
                }
            }
        }
        for (size_t k = 0; k < kFrame / 2; ++k)
            power[k] += std::norm(buf[k]);
    }
    return power;
}

// Cosine similarity of two power spectra (1 = same spectral shape).
inline double spectralSimilarity(const std::vector<double>& a, const std::vector<double>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return (aa > 0 && bb > 0) ? ab / std::sqrt(aa * bb) : 0.0;
}

}  // namespace vx::test
