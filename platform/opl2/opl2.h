#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/opl2/opl2_engine.h"
#include "platform/opl2/opl2_registers.h"
#include "platform/opl2/opl2_timers.h"
#include "platform/opl2_device.h"

namespace vx {

// The YM3812 at its native rate: one output sample per 72 master clocks (49 716 Hz),
// each sample passed through the float DAC. Time moves only through generate().
class Opl2 final : public Opl2Device {
  public:
    Opl2();

    void reset();
    void writeAddress(uint8_t value) override { address_ = value; }
    void writeData(uint8_t value) override;
    uint8_t readStatus() override { return timers_.status(); }
    void generate(int16_t* out, size_t samples) override;

    // Convenience for tools and tests: address then data.
    void write(uint8_t address, uint8_t value) {
        writeAddress(address);
        writeData(value);
    }

  private:
    // The register a written address lands in, or -1 for addresses the chip ignores.
    static int decodeAddress(uint8_t address);

    opl2::Registers registers_;
    opl2::Engine engine_;
    opl2::Timers timers_;
    uint8_t address_ = 0;
};

}  // namespace vx
