#include "platform/mouse_driver.h"

#include <algorithm>

#include "platform/poll_hook.h"

namespace vx {

void MouseDriver::restoreDefaults() {
    // The driver's defaults: the whole screen, pointer in its middle.
    const uint16_t held = state_.buttons;
    minX_ = 0;
    maxX_ = 639;
    minY_ = 0;
    maxY_ = 199;
    state_ = State{};
    state_.buttons = held;
    unreadPresses_ = 0;
    state_.x = 320;
    state_.y = 100;
}

bool MouseDriver::reset() {
    if (!installed_)
        return false;
    restoreDefaults();
    return true;
}

bool MouseDriver::softwareReset() {
    return reset();
}

MouseDriver::State MouseDriver::read() {
    if (hook_)
        hook_->onPoll(PollKind::Input);
    if (!installed_)
        return State{};
    State reported = state_;
    reported.buttons |= unreadPresses_;
    unreadPresses_ = 0;
    return reported;
}

void MouseDriver::setPosition(int x, int y) {
    state_.x = static_cast<uint16_t>(std::max(0, x));
    state_.y = static_cast<uint16_t>(std::max(0, y));
    clamp();
}

void MouseDriver::setHorizontalRange(int min, int max) {
    minX_ = std::min(min, max);
    maxX_ = std::max(min, max);
    clamp();
}

void MouseDriver::setVerticalRange(int min, int max) {
    minY_ = std::min(min, max);
    maxY_ = std::max(min, max);
    clamp();
}

void MouseDriver::move(int dx, int dy) {
    state_.x = static_cast<uint16_t>(std::clamp(state_.x + dx, minX_, maxX_));
    state_.y = static_cast<uint16_t>(std::clamp(state_.y + dy, minY_, maxY_));
}

void MouseDriver::clamp() {
    move(0, 0);
}

}  // namespace vx
