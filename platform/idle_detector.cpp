#include "platform/idle_detector.h"

#include "platform/machine.h"

namespace vx {

namespace {

// A value that changes whenever anything the program could react to changes.
uint64_t activitySignature(const Machine& machine) {
    const auto& mouse = machine.mouse.peek();
    return machine.vga.pictureVersion() * 1000003u + machine.audio.ticks() * 7919u +
           machine.keyboard.buffered() * 131u + mouse.x * 31u + mouse.y * 17u + mouse.buttons;
}

}  // namespace

bool IdleDetector::idleAfterPoll(const Machine& machine) {
    const uint64_t activity = activitySignature(machine);
    quietPolls_ = activity == lastActivity_ ? quietPolls_ + 1 : 0;
    lastActivity_ = activity;
    if (quietPolls_ < kPollsBeforeIdle)
        return false;
    quietPolls_ = 0;
    return true;
}

}  // namespace vx
