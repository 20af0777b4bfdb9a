/*
 * Keeps the int 33h driver's state under one mutex. The host changes position and buttons, and the
 * program reads and configures. Every position or range change ends in moveLocked, which keeps the
 * pointer inside the ranges. read counts as an input poll and folds in presses the program has not
 * seen yet.
 */
#include "platform/mouse_driver.h"

#include <algorithm>

#include "platform/poll_hook.h"

namespace vx {

void MouseDriver::restoreDefaults() {
    // The driver's defaults: the whole screen, pointer in its middle.
    std::lock_guard lock(mutex_);
    // Buttons still held survive the reset.
    const uint16_t held = state_.buttons;
    minX_ = 0;
    maxX_ = 639;
    minY_ = 0;
    maxY_ = 199;
    state_ = State{};
    state_.buttons = held;
    unreadPresses_ = 0;
    // These are the middle of the default 0-639 by 0-199 ranges.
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
    // A software reset does the same as function 00h.
    return reset();
}

MouseDriver::State MouseDriver::read() {
    if (hook_)
        hook_->onPoll(PollKind::Input);
    // With no driver the poll is still reported, but the state read is all zero.
    if (!installed_)
        return State{};
    std::lock_guard lock(mutex_);
    State reported = state_;
    reported.buttons |= unreadPresses_;
    unreadPresses_ = 0;
    return reported;
}

void MouseDriver::setPosition(int x, int y) {
    std::lock_guard lock(mutex_);
    // Negative positions become 0 here, then the range clamp applies.
    state_.x = static_cast<uint16_t>(std::max(0, x));
    state_.y = static_cast<uint16_t>(std::max(0, y));
    moveLocked(0, 0);
}

void MouseDriver::setHorizontalRange(int min, int max) {
    std::lock_guard lock(mutex_);
    // Swapped bounds are accepted: (600, 40) gives 40..600, which also keeps clamp's min <= max.
    minX_ = std::min(min, max);
    maxX_ = std::max(min, max);
    moveLocked(0, 0);
}

void MouseDriver::setVerticalRange(int min, int max) {
    std::lock_guard lock(mutex_);
    minY_ = std::min(min, max);
    maxY_ = std::max(min, max);
    moveLocked(0, 0);
}

void MouseDriver::move(int dx, int dy) {
    std::lock_guard lock(mutex_);
    moveLocked(dx, dy);
}

void MouseDriver::setButtons(uint16_t buttons) {
    std::lock_guard lock(mutex_);
    // Only buttons that go from up to down are kept until the next read.
    unreadPresses_ |= buttons & ~state_.buttons;
    state_.buttons = buttons;
}

MouseDriver::State MouseDriver::peek() const {
    std::lock_guard lock(mutex_);
    return state_;
}

int MouseDriver::minX() const {
    std::lock_guard lock(mutex_);
    return minX_;
}
int MouseDriver::maxX() const {
    std::lock_guard lock(mutex_);
    return maxX_;
}
int MouseDriver::minY() const {
    std::lock_guard lock(mutex_);
    return minY_;
}
int MouseDriver::maxY() const {
    std::lock_guard lock(mutex_);
    return maxY_;
}

// Keeps the pointer inside the ranges (the clamp of every change).
void MouseDriver::moveLocked(int dx, int dy) {
    // With x 630, dx 20 and maxX 639, the pointer stops at 639.
    state_.x = static_cast<uint16_t>(std::clamp(state_.x + dx, minX_, maxX_));
    state_.y = static_cast<uint16_t>(std::clamp(state_.y + dy, minY_, maxY_));
}

}  // namespace vx
