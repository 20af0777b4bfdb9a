#pragma once

namespace vx {

// What a program is polling when it asks the PC for input or for the
// retrace. DOS programs busy-poll; the host uses these calls to deliver input,
// present the picture and, when the program is only spinning, to sleep (SDL)
// or to move virtual time on (headless) instead of burning a core.
enum class PollKind { Input, Retrace };

class PollHook {
  public:
    virtual ~PollHook() = default;
    virtual void onPoll(PollKind kind) = 0;
};

}  // namespace vx
