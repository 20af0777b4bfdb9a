#pragma once
#include <chrono>
#include <cstdint>

namespace vx::tools {

// A percentage on stderr, shown only when stderr is a terminal and the render has run
// for more than half a second; redrawn at most a few times a second.
class RenderProgress {
  public:
    explicit RenderProgress(uint64_t totalSamples);
    void update(uint64_t doneSamples);
    void finish();

  private:
    using Clock = std::chrono::steady_clock;
    uint64_t total_;
    bool terminal_;
    bool shown_ = false;
    Clock::time_point start_;
    Clock::time_point lastDraw_;
};

}  // namespace vx::tools
