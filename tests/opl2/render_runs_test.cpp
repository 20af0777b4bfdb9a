// The chip renders runs of samples channel by channel between the moments something
// changes (envelope ticks, LFO steps, key edges). Whatever the run lengths, the output
// must be the one of rendering sample by sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/opl2/opl2.h"

namespace vx {
namespace {

struct TimedWrite {
    size_t sample;
    uint8_t reg, value;
};

// A pseudo-random register history: every operator and channel register, rhythm mode,
// note select, CSM with timer 1, writes close together and far apart.
std::vector<TimedWrite> randomHistory(uint32_t seed, size_t* length) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    std::vector<uint8_t> regs = {0x01, 0x02, 0x04, 0x08, 0xBD};
    for (const uint8_t base : {0x20, 0x40, 0x60, 0x80, 0xE0})
        for (uint8_t offset = 0; offset < 0x16; ++offset)
            regs.push_back(uint8_t(base + offset));
    for (const uint8_t base : {0xA0, 0xB0, 0xC0})
        for (uint8_t ch = 0; ch < 9; ++ch)
            regs.push_back(uint8_t(base + ch));
    static constexpr size_t kGaps[] = {0, 0, 1, 1, 2, 5, 63, 64, 65, 300, 1023, 1025, 4000};
    std::vector<TimedWrite> writes = {{0, 0x01, 0x20}};
    size_t t = 0;
    for (int i = 0; i < 300; ++i) {
        t += kGaps[pick(std::size(kGaps))];
        const uint8_t reg = regs[size_t(pick(int(regs.size())))];
        uint8_t value = uint8_t(rng());
        if (reg >= 0x40 && reg < 0x56 && pick(2))
            value &= 0xC7;  // mostly loud
        if (reg == 0x04)
            value &= 0x7F;  // start and stop timers rather than only clearing flags
        writes.push_back({t, reg, value});
    }
    *length = t + 20000;
    return writes;
}

std::vector<int16_t> render(const std::vector<TimedWrite>& writes, size_t length, size_t chunk) {
    Opl2 chip;
    std::vector<int16_t> out(length);
    size_t done = 0;
    size_t next = 0;
    while (done < length) {
        while (next < writes.size() && writes[next].sample <= done) {
            chip.write(writes[next].reg, writes[next].value);
            ++next;
        }
        size_t until = length;
        if (next < writes.size())
            until = writes[next].sample;
        const size_t n = std::min(until - done, chunk);
        chip.generate(out.data() + done, n);
        done += n;
    }
    return out;
}

TEST(Opl2Runs, AnyChunkingGivesTheSampleBySampleOutput) {
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        size_t length = 0;
        const auto writes = randomHistory(seed, &length);
        const auto reference = render(writes, length, 1);
        ASSERT_GT(std::count_if(reference.begin(), reference.end(), [](int16_t v) { return v != 0; }),
                  std::ptrdiff_t(length / 10))
            << "seed " << seed << " is too quiet to show anything";
        for (const size_t chunk : {size_t(7), size_t(64), size_t(1000), length}) {
            const auto chunked = render(writes, length, chunk);
            const auto diff = std::mismatch(reference.begin(), reference.end(), chunked.begin());
            EXPECT_TRUE(diff.first == reference.end())
                << "seed " << seed << ", chunks of " << chunk << ": first difference at sample "
                << (diff.first - reference.begin());
        }
    }
}

}  // namespace
}  // namespace vx
