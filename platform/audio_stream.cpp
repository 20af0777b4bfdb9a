/*
 * Generates chip samples in chunks that end exactly at the next PIT tick and raises the timer
 * interrupt there, so timer handlers run between the right samples. clocksUntilTick_ falls by 24
 * per sample and is refilled from the PIT's reload value after each tick. It and the chip are read
 * and updated with interrupts disabled, and the tick observer runs after that lock is released.
 */
#include "platform/audio_stream.h"

#include <algorithm>

#include "platform/interrupts.h"
#include "platform/opl2_bus.h"
#include "platform/pit.h"

namespace vx {

AudioStream::AudioStream(InterruptFlag& flag, Pit& pit, InterruptController& pic, Opl2Bus& bus)
    : flag_(flag), pit_(pit), pic_(pic), bus_(bus), clocksUntilTick_(pit.reload()) {}

uint64_t AudioStream::samplesUntilNextTick() const {
    InterruptsDisabled guard(flag_);
    // Ceiling division with negatives clamped to 0: 50 clocks left gives (50 + 23) / 24 = 3
    // samples.
    return static_cast<uint64_t>((std::max<int64_t>(clocksUntilTick_, 0) + kPitClocksPerSample - 1) /
                                 kPitClocksPerSample);
}

void AudioStream::render(int16_t* out, size_t samples) {
    size_t done = 0;
    while (done < samples) {
        bool ticked = false;
        {
            InterruptsDisabled guard(flag_);
            const int64_t untilTick =
                (std::max<int64_t>(clocksUntilTick_, 0) + kPitClocksPerSample - 1) / kPitClocksPerSample;
            const size_t chunk = static_cast<size_t>(std::min<int64_t>(untilTick, samples - done));
            if (chunk > 0) {
                bus_.generate(out + done, chunk);
                done += chunk;
                // Rounding up can overshoot the tick by up to 23 clocks; the negative rest carries
                // into the next interval.
                clocksUntilTick_ -= static_cast<int64_t>(chunk) * kPitClocksPerSample;
                const uint64_t now = position_.load(std::memory_order_relaxed) + chunk;
                position_.store(now, std::memory_order_release);
                bus_.setSamplePosition(now);
            }
            if (clocksUntilTick_ <= 0) {
                ticked = pic_.raiseTimer();
                // The count in force now (perhaps just written by the handler)
                // times the next interval.
                clocksUntilTick_ += pit_.reload();
            }
        }
        if (ticked) {
            ticks_.fetch_add(1, std::memory_order_acq_rel);
            if (tickObserver_)
                tickObserver_();
        }
    }
}

}  // namespace vx
