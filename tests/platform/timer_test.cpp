/*
 * Runs the timer chip, the interrupt controller and the audio stream together and checks that each
 * timer interrupt falls at an exact sample while audio is rendered. TimerRig builds one of each
 * part into an AudioStream. Its IRQ0 handler records the stream position and acknowledges the
 * interrupt, and setCount programs the counter through port 40h. The tests render in chunks of
 * different sizes and compare the recorded ticks, or the logged chip writes, with positions worked
 * out from 24 PIT clocks per sample.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio_stream.h"
#include "platform/interrupts.h"
#include "platform/opl2_bus.h"
#include "platform/pit.h"

namespace vx {
namespace {

// A PC with nothing but its timer: records the sample of every IRQ0.
struct TimerRig {
    InterruptFlag flag;
    Pit pit;
    InterruptController pic;
    Opl2Bus bus;
    // Declared after the parts it is built from; members are initialised in declaration order, so
    // those parts exist before the stream's constructor sees them.
    AudioStream stream{flag, pit, pic, bus};
    std::vector<uint64_t> tickSamples;

    TimerRig() {
        pic.setTimerVector([this] {
            tickSamples.push_back(stream.position());
            // Writing 20h to port 20h is the end of interrupt. Without it the controller holds
            // back every later tick, as AHandlerThatDoesNotAcknowledgeBlocksFurtherTicks shows.
            pic.out(0x20, 0x20);
        });
    }
    void setCount(uint16_t count) {
        // Low byte first, then high byte. CountZeroMeansTheLongestInterval shows that a low byte
        // alone leaves the reload unchanged.
        pit.out(0x40, static_cast<uint8_t>(count));
        pit.out(0x40, static_cast<uint8_t>(count >> 8));
    }
    void render(size_t samples, size_t chunk) {
        std::vector<int16_t> out(chunk);
        // The last chunk is cut short, so exactly `samples` are rendered even when chunk does not
        // divide them.
        for (size_t done = 0; done < samples; done += chunk)
            stream.render(out.data(), std::min(chunk, samples - done));
    }
};

TEST(AudioStream, TicksFallAtTheirExactSampleWhateverTheBufferSize) {
    // Divisor 23863 (50 Hz): tick k falls at PIT clock 23863 k, i.e. after
    // ceil(23863 k / 24) samples.
    for (size_t chunk : {1u, 7u, 512u, 4096u}) {
        TimerRig rig;
        rig.setCount(23863);
        rig.render(kOplSampleRate, chunk);
        // The first tick still runs out the count the BIOS left (65536).
        std::vector<uint64_t> expected;
        // The first interval is the 65536 clocks left from before, so tick 0 falls at
        // ceil(65536/24) = 2731 and tick 1 at ceil(89399/24) = 3725.
        uint64_t clock = 65536;
        while ((clock + 23) / 24 <= kOplSampleRate) {
            expected.push_back((clock + 23) / 24);
            clock += 23863;
        }
        EXPECT_EQ(rig.tickSamples, expected) << "buffers of " << chunk << " samples";
    }
}

TEST(AudioStream, ARateChangeTakesEffectFromTheNextTick) {
    TimerRig rig;
    rig.setCount(24000);             // exactly 1000 samples
    // 2731 samples reach the first tick at ceil(65536/24).
    rig.render(65536 / 24 + 1, 64);  // past the BIOS's first interval
    ASSERT_EQ(rig.tickSamples.size(), 1u);
    const uint64_t first = rig.tickSamples[0];
    rig.render(500, 64);
    rig.setCount(48000);  // written half-way through an interval
    rig.render(4000, 64);
    ASSERT_GE(rig.tickSamples.size(), 3u);
    EXPECT_EQ(rig.tickSamples[1], first + 1000) << "the running interval keeps the old count";
    EXPECT_EQ(rig.tickSamples[2], first + 3000) << "the next one uses the new count";
}

TEST(AudioStream, AHandlerThatDoesNotAcknowledgeBlocksFurtherTicks) {
    TimerRig rig;
    int calls = 0;
    rig.pic.setTimerVector([&] { ++calls; });  // no end of interrupt
    rig.setCount(2400);
    // Count 2400 is 100 samples, so about a hundred ticks pass in 10000 samples, yet only the
    // first reaches the handler.
    rig.render(10000, 256);
    EXPECT_EQ(calls, 1);
    rig.pic.out(0x20, 0x20);
    // Once acknowledged, the next tick gets through within 200 samples. Then it is left
    // unacknowledged again, so it is the only one.
    rig.render(200, 256);
    EXPECT_EQ(calls, 2);
}

TEST(AudioStream, ChipWritesCarryTheSampleOfTheTickThatMadeThem) {
    TimerRig rig;
    rig.bus.attach(std::make_unique<SilentOpl2>());
    rig.bus.startLog();
    rig.pic.setTimerVector([&] {
        rig.bus.out(0x388, 0xB0);
        rig.bus.out(0x389, 0x20);
        rig.pic.out(0x20, 0x20);
    });
    // Count 24 gives one tick per sample, so after the 65536-clock first interval the ticks fall
    // at samples 2731, 2732 and so on, and the first two log entries come from consecutive ticks.
    rig.setCount(24);
    rig.render(2800, 100);
    ASSERT_FALSE(rig.bus.log().empty());
    EXPECT_EQ(rig.bus.log()[0].sample, 65536u / 24 + 1);
    EXPECT_EQ(rig.bus.log()[1].sample, 65536u / 24 + 2);
}

TEST(Pit, CountZeroMeansTheLongestInterval) {
    Pit pit;
    EXPECT_EQ(pit.reload(), 65536u);
    pit.out(0x40, 0xFF);
    EXPECT_EQ(pit.reload(), 65536u) << "half a count changes nothing";
    pit.out(0x40, 0xFF);
    EXPECT_EQ(pit.reload(), 65535u);
    pit.out(0x40, 0x70);
    // 36h is the channel 0, low-then-high control word. It drops the pending low byte 70h, so 70h
    // and 17h then form 1770h.
    pit.out(0x43, 0x36);  // a control word restarts the byte sequence
    pit.out(0x40, 0x70);
    pit.out(0x40, 0x17);
    EXPECT_EQ(pit.reload(), 0x1770u);
}

}  // namespace
}  // namespace vx
