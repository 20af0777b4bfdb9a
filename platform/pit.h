#pragma once
#include <cstdint>

namespace vx {

// Channel 0 of the 8253/8254 programmable interval timer, which raises IRQ0.
// Its input clock is 1193180 Hz; it fires every `reload` input clocks. A new
// count written to port 40h (low byte, then high byte) is loaded when the
// current count runs out, so a rate change takes effect from the next tick.
constexpr uint32_t kPitClockHz = 1193180;

class Pit {
  public:
    // Ports 40h (counter 0 data) and 43h (mode/command).
    void out(uint16_t port, uint8_t value);

    // Input clocks between two ticks from the next reload on; a count of 0
    // means 65536, as on the chip.
    uint32_t reload() const { return count_ == 0 ? 65536u : count_; }

  private:
    uint16_t count_ = 0;  // the BIOS leaves 0: 18.2 ticks a second
    uint8_t pendingLow_ = 0;
    bool expectHighByte_ = false;  // lobyte/hibyte access flip-flop
};

}  // namespace vx
