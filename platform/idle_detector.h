#pragma once
#include <cstdint>

namespace vx {

class Machine;

// Tells a host when a busy-polling program is only spinning: when its input
// polls, several in a row, found nothing new (no input, no picture change,
// no timer tick). A host then sleeps (or moves virtual time on) instead of
// letting the loop burn a core.
class IdleDetector {
  public:
    static constexpr int kPollsBeforeIdle = 3;

    // Called at every input poll; true when the program counts as idle now.
    bool idleAfterPoll(const Machine& machine);

  private:
    uint64_t lastActivity_ = 0;
    int quietPolls_ = 0;
};

}  // namespace vx
