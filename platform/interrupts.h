#pragma once
#include <cstdint>
#include <functional>
#include <mutex>

namespace vx {

// The CPU's interrupt flag. On the PC a program disables interrupts so that
// the timer handler cannot run in the middle of something; here the handler
// runs on the audio thread, so "interrupts disabled" is a lock that the
// handler's thread holds while it runs. It is recursive because a handler may
// itself program the ports that take the lock.
class InterruptFlag {
  public:
    void disable() { lock_.lock(); }
    void enable() { lock_.unlock(); }

  private:
    std::recursive_mutex lock_;
};

// cli ... sti, scoped.
class InterruptsDisabled {
  public:
    explicit InterruptsDisabled(InterruptFlag& flag) : flag_(flag) { flag_.disable(); }
    ~InterruptsDisabled() { flag_.enable(); }
    InterruptsDisabled(const InterruptsDisabled&) = delete;
    InterruptsDisabled& operator=(const InterruptsDisabled&) = delete;

  private:
    InterruptFlag& flag_;
};

// The 8259 interrupt controller as far as the programs use it: the vector of
// IRQ0 (timer), the end-of-interrupt command, and the mask register (the intro
// masks the keyboard's IRQ1). All calls happen with interrupts disabled.
class InterruptController {
  public:
    using Handler = std::function<void()>;

    InterruptController();

    // DOS get/set interrupt vector, for vector 08h (IRQ0).
    Handler timerVector() const { return timerVector_; }
    void setTimerVector(Handler handler);

    // Port 20h (command: 20h = end of interrupt) and 21h (mask).
    void out(uint16_t port, uint8_t value);
    uint8_t in(uint16_t port) const;
    bool irqMasked(int irq) const { return (mask_ >> irq) & 1; }

    // Raises IRQ0: runs the installed handler unless the previous one has not
    // sent its end of interrupt yet (then the tick is lost, as on the PC).
    // Returns whether a handler ran.
    bool raiseTimer();

    // The BIOS tick count that the system's own handler keeps.
    uint32_t biosTicks() const { return biosTicks_; }

  private:
    Handler timerVector_;
    bool timerInService_ = false;
    uint8_t mask_ = 0;
    uint32_t biosTicks_ = 0;
};

}  // namespace vx
