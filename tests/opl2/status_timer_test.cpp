// Status register and timers, driven through the port interface only.
#include <gtest/gtest.h>

#include <vector>

#include "platform/opl2/opl2.h"
#include "platform/opl2/register_log_player.h"
#include "support/test_paths.h"

namespace vx {
namespace {

void advance(Opl2& chip, size_t samples) {
    std::vector<int16_t> buffer(samples);
    chip.generate(buffer.data(), samples);
}

// Samples until the status byte first changes from its current value (bounded search).
size_t samplesUntilStatusChanges(Opl2& chip, size_t limit) {
    const uint8_t before = chip.readStatus();
    for (size_t n = 1; n <= limit; ++n) {
        advance(chip, 1);
        if (chip.readStatus() != before)
            return n;
    }
    return 0;
}

TEST(Opl2Status, ClassicAdLibDetectionSequence) {
    Opl2 chip;
    chip.write(0x04, 0x60);  // mask both timers
    chip.write(0x04, 0x80);  // reset the flags
    EXPECT_EQ(chip.readStatus(), 0x00);
    chip.write(0x02, 0xFF);  // timer 1 one tick from overflow
    chip.write(0x04, 0x21);  // start timer 1, mask timer 2
    advance(chip, 4);        // 4 samples = 80.5 us, the first wait that is >= 80 us
    EXPECT_EQ(chip.readStatus(), 0xC0);
    EXPECT_EQ(chip.readStatus() & 0xE0, 0xC0);
    chip.write(0x04, 0x60);
    chip.write(0x04, 0x80);
    EXPECT_EQ(chip.readStatus(), 0x00);
}

struct TimerCase {
    const char* name;
    uint8_t presetRegister;
    uint8_t preset;
    uint8_t control;
    uint8_t flags;  // status expected once the timer overflowed
    size_t samplesPerTick;
};

class Opl2Timer : public ::testing::TestWithParam<TimerCase> {};

// A timer overflows after (256 - preset) ticks; the first tick falls anywhere within one
// tick period after the start because the tick clock runs free.
TEST_P(Opl2Timer, OverflowsAfterItsPresetAndSetsFlagAndIrq) {
    const TimerCase& t = GetParam();
    Opl2 chip;
    advance(chip, 7);  // start at an arbitrary phase of the tick clock
    chip.write(t.presetRegister, t.preset);
    chip.write(0x04, t.control);
    const size_t ticks = 256 - t.preset;
    const size_t n = samplesUntilStatusChanges(chip, (ticks + 1) * t.samplesPerTick);
    EXPECT_GT(n, (ticks - 1) * t.samplesPerTick);
    EXPECT_LE(n, ticks * t.samplesPerTick);
    EXPECT_EQ(chip.readStatus(), t.flags);

    // The counter reloads the preset: after a flag reset the next overflow comes one full
    // period later.
    chip.write(0x04, 0x80);
    EXPECT_EQ(chip.readStatus(), 0x00);
    EXPECT_EQ(samplesUntilStatusChanges(chip, (ticks + 1) * t.samplesPerTick), ticks * t.samplesPerTick);
    EXPECT_EQ(chip.readStatus(), t.flags);
}

INSTANTIATE_TEST_SUITE_P(Timers, Opl2Timer,
                         ::testing::Values(TimerCase{"timer1_80us", 0x02, 0xFF, 0x01, 0xC0, 4},
                                           TimerCase{"timer1_long", 0x02, 0x38, 0x01, 0xC0, 4},
                                           TimerCase{"timer2_320us", 0x03, 0xFF, 0x02, 0xA0, 16},
                                           TimerCase{"timer2_16ticks", 0x03, 0xF0, 0x42, 0xA0, 16},
                                           TimerCase{"both_running_t2_masked", 0x02, 0xF0, 0x23, 0xC0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Opl2Status, MaskedOrStoppedTimersRaiseNothing) {
    Opl2 chip;
    chip.write(0x02, 0xFF);
    chip.write(0x03, 0xFF);
    chip.write(0x04, 0x63);  // both running, both masked
    advance(chip, 1000);
    EXPECT_EQ(chip.readStatus(), 0x00);
    chip.write(0x04, 0x00);  // both stopped, unmasked
    advance(chip, 1000);
    EXPECT_EQ(chip.readStatus(), 0x00);
}

TEST(Opl2Status, ResetBitClearsFlagsAndIgnoresTheOtherBits) {
    Opl2 chip;
    chip.write(0x02, 0xFF);
    chip.write(0x04, 0x01);
    advance(chip, 4);
    ASSERT_EQ(chip.readStatus(), 0xC0);
    chip.write(0x04, 0x80 | 0x40 | 0x01);  // mask and start bits ignored with bit 7
    EXPECT_EQ(chip.readStatus(), 0x00);
    advance(chip, 4);  // timer 1 still runs unmasked
    EXPECT_EQ(chip.readStatus(), 0xC0);
}

TEST(Opl2Status, ProbeLogStatusReadsAnswerAsTheDetectionExpects) {
    const auto path = test::sharedTestdata("opl2") / "status_timers.log";
    VX_REQUIRE_TESTDATA(path);
    const RegisterLog log = readRegisterLog(path.string());
    Opl2 chip;
    RegisterLogPlayer player(log, chip);
    std::vector<int16_t> out(log.endSample);
    player.render(out.data(), out.size());
    std::vector<uint64_t> readAt;
    for (const auto& e : log.events)
        if (e.kind == RegisterEvent::Kind::StatusRead)
            readAt.push_back(e.sample);
    const auto& answers = player.statusAnswers();
    ASSERT_EQ(answers.size(), readAt.size());
    for (size_t i = 0; i < answers.size(); ++i) {
        const uint64_t at = readAt[i];
        SCOPED_TRACE("status read at sample " + std::to_string(at));
        if (at <= 108) {
            EXPECT_EQ(answers[i], 0x00);  // before timer 1 runs
        } else if (at >= 112 && at < 140) {
            EXPECT_EQ(answers[i], 0xC0);  // >= 80 us after 04h <- 21h
        } else if (at >= 144 && at < 202 + 240) {
            EXPECT_EQ(answers[i], 0x00);  // flags reset, timer 2 not due yet
        } else if (at >= 202 + 256) {
            EXPECT_EQ(answers[i], 0xA0);  // 16 ticks of 320 us after 04h <- 42h
        }
    }
}

}  // namespace
}  // namespace vx
