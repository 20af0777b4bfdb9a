#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/opl2_device.h"

namespace vx {

// One register write as it reached the chip, stamped with the sample of the
// audio stream at which it took effect.
struct Opl2Write {
    uint64_t sample;
    uint8_t reg;
    uint8_t value;
    bool operator==(const Opl2Write&) const = default;
};

// The AdLib card's two ports. Without a card the bus floats: status reads
// give FFh and writes vanish, which is how detection finds no chip.
// The machine serialises all access with the interrupt flag.
class Opl2Bus {
  public:
    void attach(std::unique_ptr<Opl2Device> device) { device_ = std::move(device); }
    Opl2Device* device() const { return device_.get(); }

    void out(uint16_t port, uint8_t value);
    uint8_t in(uint16_t port);

    // The audio stream tells the bus where it stands, for the write log.
    void setSamplePosition(uint64_t sample) { sample_ = sample; }
    uint64_t samplePosition() const { return sample_; }

    // Every data write, in order, from the moment logging starts.
    void startLog() { logging_ = true; }
    const std::vector<Opl2Write>& log() const { return log_; }
    void clearLog() { log_.clear(); }

    // An observer of every data write (the tools write register logs with it).
    void setWriteObserver(std::function<void(const Opl2Write&)> observer) { observer_ = std::move(observer); }

    void generate(int16_t* out, size_t samples);

  private:
    std::unique_ptr<Opl2Device> device_;
    uint8_t address_ = 0;
    uint64_t sample_ = 0;
    bool logging_ = false;
    std::vector<Opl2Write> log_;
    std::function<void(const Opl2Write&)> observer_;
};

// A stand-in chip that answers like a freshly reset OPL2 (status 00h, timers
// idle) and stays silent. Used where only the register traffic matters.
class SilentOpl2 final : public Opl2Device {
  public:
    void writeAddress(uint8_t value) override { address_ = value; }
    void writeData(uint8_t value) override { registers_[address_] = value; }
    uint8_t readStatus() override { return 0; }
    void generate(int16_t* out, size_t samples) override;
    uint8_t reg(uint8_t index) const { return registers_[index]; }

  private:
    uint8_t address_ = 0;
    uint8_t registers_[256] = {};
};

}  // namespace vx
