#pragma once
#include <cstdint>

namespace vx {

// Time as the emulated PC sees it. The SDL host reads the wall clock; the
// headless host keeps virtual time that only moves when the program waits.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual uint64_t nowNs() const = 0;
};

// A clock the owner sets by hand: used by the headless host and by tests.
class ManualClock final : public Clock {
  public:
    uint64_t nowNs() const override { return now_; }
    void set(uint64_t ns) { now_ = ns; }
    void advance(uint64_t ns) { now_ += ns; }

  private:
    uint64_t now_ = 0;
};

}  // namespace vx
