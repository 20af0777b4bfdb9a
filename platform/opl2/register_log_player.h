#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/opl2_device.h"
#include "platform/register_log.h"

namespace vx {

// Plays a register log into a device: before generating sample N it applies every event
// stamped N (writes as address then data, status reads as readStatus()).
class RegisterLogPlayer {
  public:
    RegisterLogPlayer(const RegisterLog& log, Opl2Device& device) : log_(log), device_(device) {}

    // Renders up to `capacity` samples; returns how many (0 once the log's end is reached).
    size_t render(int16_t* out, size_t capacity);

    uint64_t position() const { return position_; }
    uint64_t length() const { return log_.endSample; }
    bool finished() const { return position_ >= log_.endSample; }
    // What each status read in the log answered, in log order.
    const std::vector<uint8_t>& statusAnswers() const { return statusAnswers_; }

  private:
    void applyEventsAt(uint64_t sample);

    const RegisterLog& log_;
    Opl2Device& device_;
    size_t nextEvent_ = 0;
    uint64_t position_ = 0;
    std::vector<uint8_t> statusAnswers_;
};

// Renders a whole log on a fresh device.
std::vector<int16_t> renderRegisterLog(const RegisterLog& log, Opl2Device& device);

}  // namespace vx
