#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace vx {

class InterruptFlag;
class InterruptController;
class Opl2Bus;
class Pit;

// The machine's sense of time while it makes sound: samples at the chip's
// rate, with IRQ0 raised at the exact sample where each PIT tick falls. One
// sample is exactly 24 PIT input clocks, so tick placement never drifts.
// The SDL host calls render() from its audio callback, the headless host
// from its virtual clock, and the tools from their render loop.
class AudioStream {
  public:
    static constexpr int64_t kPitClocksPerSample = 24;

    AudioStream(InterruptFlag& flag, Pit& pit, InterruptController& pic, Opl2Bus& bus);

    void render(int16_t* out, size_t samples);

    // Samples rendered so far: the stream's clock. Safe to read from any thread.
    uint64_t position() const { return position_.load(std::memory_order_acquire); }
    // Timer interrupts raised so far (handlers that ran).
    uint64_t ticks() const { return ticks_.load(std::memory_order_acquire); }
    // Samples to render before the next PIT tick is raised.
    uint64_t samplesUntilNextTick() const;

    // Called after every timer interrupt, outside the interrupt lock, from the
    // rendering thread: a host wakes its main loop with it.
    void setTickObserver(std::function<void()> observer) { tickObserver_ = std::move(observer); }

  private:
    InterruptFlag& flag_;
    Pit& pit_;
    InterruptController& pic_;
    Opl2Bus& bus_;
    int64_t clocksUntilTick_;  // guarded by the interrupt flag
    std::atomic<uint64_t> position_{0};
    std::atomic<uint64_t> ticks_{0};
    std::function<void()> tickObserver_;
};

}  // namespace vx
