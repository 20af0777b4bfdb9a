// Chip behaviour checked without the die's recordings: the DAC, ignored registers, CSM,
// clamping, the order in which the drums reach the mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/opl2/opl2.h"
#include "platform/opl2/opl2_dac.h"

namespace vx {
namespace {

struct Write {
    uint8_t reg, value;
};

std::vector<int16_t> play(const std::vector<Write>& writes, size_t samples) {
    Opl2 chip;
    for (const Write& w : writes)
        chip.write(w.reg, w.value);
    std::vector<int16_t> out(samples);
    chip.generate(out.data(), samples);
    return out;
}

// Channel 0 carrier: sine, full level, instant attack, 440 Hz, keyed.
const std::vector<Write> kTone = {{0x01, 0x20}, {0x40, 0x3F}, {0x23, 0x21}, {0x63, 0xF0},
                                  {0xC0, 0x00}, {0xA0, 0x44}, {0xB0, 0x32}};

TEST(Opl2Dac, KeepsATenBitMantissaTruncatingDownwards) {
    struct Case {
        int32_t in;
        int16_t out;
    };
    for (const Case c :
         {Case{0, 0}, Case{511, 511}, Case{-512, -512}, Case{513, 512}, Case{-513, -514}, Case{4084, 4080},
          Case{-4085, -4088}, Case{32767, 32704}, Case{40000, 32704}, Case{-40000, -32768}})
        EXPECT_EQ(opl2::floatDac(c.in), c.out) << "input " << c.in;
}

TEST(Opl2Registers, OperatorOffsetsMapToSlots) {
    const int expected[32] = {0,  1,  2,  3,  4,  5,  -1, -1, 6,  7,  8,  9,  10, 11, -1, -1,
                              12, 13, 14, 15, 16, 17, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int offset = 0; offset < 32; ++offset)
        EXPECT_EQ(opl2::slotOfOffset(offset), expected[offset]);
    for (int ch = 0; ch < 9; ++ch) {
        EXPECT_EQ(opl2::channelOfSlot(opl2::modulatorSlot(ch)), ch);
        EXPECT_EQ(opl2::channelOfSlot(opl2::carrierSlot(ch)), ch);
    }
}

// Writes to registers the chip does not have must leave the sound as it is, even with
// values that would be loud anywhere else.
TEST(Opl2Registers, UnimplementedAddressesAreIgnored) {
    const auto reference = play(kTone, 4000);
    for (const uint8_t reg : {0x00, 0x05, 0x07, 0x09, 0x26, 0x27, 0x2E, 0x46, 0x56, 0x5F, 0x66,
                              0x76, 0x86, 0xAC, 0xBC, 0xBF, 0xCB, 0xD0, 0xE6, 0xF6, 0xFF}) {
        auto writes = kTone;
        writes.push_back({reg, 0xFF});
        EXPECT_EQ(play(writes, 4000), reference) << "register " << int(reg);
    }
}

TEST(Opl2Registers, ChannelIndex9And14AliasChannel0) {
    for (const uint8_t alias : {0x09, 0x0E}) {
        auto writes = kTone;
        writes.pop_back();
        writes.pop_back();
        writes.push_back({uint8_t(0xA0 | alias), 0x44});
        writes.push_back({uint8_t(0xB0 | alias), 0x32});
        EXPECT_EQ(play(writes, 4000), play(kTone, 4000)) << "index " << int(alias);
    }
}

// CSM: each timer 1 overflow keys every channel on for a moment.
std::vector<Write> unkeyedToneWithTimer1(bool csm) {
    return {{0x01, 0x20},
            {0x40, 0x3F},
            {0x23, 0x21},
            {0x63, 0xF0},
            {0xC0, 0x00},
            {0xA0, 0x44},
            {0xB0, 0x12},                     // the tone, not keyed
            {0x83, 0x05},                     // slow release: a one-sample key-on rings on
            {0x08, uint8_t(csm ? 0x80 : 0)},  // CSM mode or not
            {0x02, 0x80},                     // 128 ticks = 512 samples
            {0x04, 0x01}};
}

TEST(Opl2Csm, TimerOneOverflowKeysChannels) {
    const auto out = play(unkeyedToneWithTimer1(true), 3000);
    EXPECT_TRUE(std::all_of(out.begin(), out.begin() + 400, [](int16_t v) { return v == 0; }));
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 3000);

    const auto quiet = play(unkeyedToneWithTimer1(false), 3000);
    EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](int16_t v) { return v == 0; }));
}

// Nine additive channels at full level exceed 16 bits: the mix clamps instead of wrapping.
TEST(Opl2Mixer, ClampsTheSumOfNineChannels) {
    std::vector<Write> writes = {{0x01, 0x20}};
    for (int ch = 0; ch < 9; ++ch) {
        const uint8_t m = uint8_t(6 * (ch / 3) + ch % 3);
        const uint8_t mod = uint8_t(m < 6 ? m : (m < 12 ? m + 2 : m + 4));
        for (const uint8_t op : {mod, uint8_t(mod + 3)}) {
            writes.push_back({uint8_t(0x20 + op), 0x01});
            writes.push_back({uint8_t(0x40 + op), 0x00});
            writes.push_back({uint8_t(0x60 + op), 0xF0});
        }
        writes.push_back({uint8_t(0xC0 + ch), 0x01});
        writes.push_back({uint8_t(0xA0 + ch), 0x00});
        writes.push_back({uint8_t(0xB0 + ch), 0x22});
    }
    const auto out = play(writes, 2000);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 32704);
    EXPECT_EQ(*std::min_element(out.begin(), out.end()), -32768);
}

// In rhythm mode the bass drum, snare and cymbal reach the mix one sample after the hi-hat
// and tom keyed by the same write (the die's answer to rhythm_all). Each drum is keyed
// alone here, and the first sample it is heard in is compared.
TEST(Opl2Rhythm, BassDrumSnareAndCymbalSoundOneSampleAfterHiHatAndTom) {
    // Channels 6-8: sine operators at full level, instant attack, held; rhythm mode on.
    std::vector<Write> setup = {{0x01, 0x20}};
    for (uint8_t offset = 0x10; offset <= 0x15; ++offset) {
        setup.push_back({uint8_t(0x20 + offset), 0x21});
        setup.push_back({uint8_t(0x40 + offset), 0x00});
        setup.push_back({uint8_t(0x60 + offset), 0xF0});
    }
    for (const Write w : {Write{0xA6, 0x00}, Write{0xB6, 0x0A}, Write{0xA7, 0x80}, Write{0xB7, 0x0D}, Write{0xA8, 0x00},
                          Write{0xB8, 0x0E}, Write{0xBD, 0x20}})
        setup.push_back(w);

    struct Drum {
        const char* name;
        uint8_t key;  // its BDh bit
        bool late;
    };
    static constexpr Drum kDrums[] = {{"hi-hat", 0x01, false},
                                      {"tom", 0x04, false},
                                      {"bass drum", 0x10, true},
                                      {"snare", 0x08, true},
                                      {"cymbal", 0x02, true}};
    // Above the -0 (output -2) of a keyed operator that is still silent.
    auto firstHeard = [](const std::vector<int16_t>& out) {
        return size_t(std::find_if(out.begin(), out.end(), [](int16_t v) { return std::abs(v) > 2; }) - out.begin());
    };
    constexpr size_t kKeyedAt = 100;
    std::vector<size_t> heard;
    for (const Drum& drum : kDrums) {
        Opl2 chip;
        for (const Write& w : setup)
            chip.write(w.reg, w.value);
        std::vector<int16_t> out(kKeyedAt + 20);
        chip.generate(out.data(), kKeyedAt);
        chip.write(0xBD, uint8_t(0x20 | drum.key));
        chip.generate(out.data() + kKeyedAt, out.size() - kKeyedAt);
        heard.push_back(firstHeard(out));
        EXPECT_GE(heard.back(), kKeyedAt) << drum.name << " is heard before it was keyed";
        EXPECT_LT(heard.back(), out.size()) << drum.name << " is never heard";
    }
    const size_t hiHat = heard[0];
    for (size_t i = 0; i < std::size(kDrums); ++i)
        EXPECT_EQ(heard[i], hiHat + (kDrums[i].late ? 1 : 0)) << kDrums[i].name;
}

}  // namespace
}  // namespace vx
