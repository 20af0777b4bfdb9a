#include "platform/interrupts.h"

namespace vx {

InterruptController::InterruptController() {
    // The BIOS's own timer handler: counts ticks and acknowledges.
    timerVector_ = [this] {
        ++biosTicks_;
        out(0x20, 0x20);
    };
}

void InterruptController::setTimerVector(Handler handler) {
    timerVector_ = std::move(handler);
}

void InterruptController::out(uint16_t port, uint8_t value) {
    if (port == 0x20 && value == 0x20)
        timerInService_ = false;
    else if (port == 0x21)
        mask_ = value;
}

uint8_t InterruptController::in(uint16_t port) const {
    return port == 0x21 ? mask_ : 0;
}

bool InterruptController::raiseTimer() {
    if (timerInService_ || irqMasked(0) || !timerVector_)
        return false;
    timerInService_ = true;
    // Copy first: the handler may replace the vector while it runs.
    Handler handler = timerVector_;
    handler();
    return true;
}

}  // namespace vx
