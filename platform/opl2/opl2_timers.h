#pragma once
#include <cstddef>
#include <cstdint>

namespace vx::opl2 {

// Timers 1 and 2 and the status byte they drive. Timer 1 counts every 4 samples (80.5 us),
// timer 2 every 16 (322 us), both from the chip's free-running sample counter.
class Timers {
  public:
    void reset();

    // Register 04h: bit 7 clears the flags and ignores the rest; otherwise sets the
    // masks (bits 6, 5) and starts (loading the preset) or stops the timers (bits 0, 1).
    void writeControl(uint8_t value, uint8_t preset1, uint8_t preset2);

    // Bit 7 IRQ (any flag), bit 6 timer 1 flag, bit 5 timer 2 flag.
    uint8_t status() const;

    // Advances one sample; returns true when timer 1 overflowed (CSM key-on).
    bool advance(uint8_t preset1, uint8_t preset2);

    // While neither timer runs, samples pass with no effect but on the sample counter.
    bool running() const { return timer1_.running || timer2_.running; }
    void skip(size_t samples) { sampleCounter_ += uint32_t(samples); }

  private:
    struct Timer {
        uint8_t count = 0;
        bool running = false;
        bool masked = false;
        bool flag = false;
        bool tick(uint8_t preset);
    };
    Timer timer1_;
    Timer timer2_;
    uint32_t sampleCounter_ = 0;
};

}  // namespace vx::opl2
