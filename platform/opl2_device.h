#pragma once
#include <cstddef>
#include <cstdint>

namespace vx {

// The chip's native output rate: one sample per 72 clocks of its 3.579545 MHz
// input, i.e. 14318180 / 288 Hz. One sample is exactly 24 PIT input clocks.
constexpr uint32_t kOplSampleRate = 49716;

// What answers on the AdLib ports 388h (address / status) and 389h (data).
// generate() advances the device's own time (its timers included) by n samples.
class Opl2Device {
  public:
    virtual ~Opl2Device() = default;
    virtual void writeAddress(uint8_t value) = 0;
    virtual void writeData(uint8_t value) = 0;
    virtual uint8_t readStatus() = 0;
    virtual void generate(int16_t* out, size_t samples) = 0;
};

}  // namespace vx
