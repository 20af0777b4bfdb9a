/*
 * Program-side int 16h and port reads, and host-side pushes, share one mutex. Each program read
 * first reports an input poll to the hook, outside the lock, so a spinning read loop is visible to
 * it.
 */
#include "platform/keyboard.h"

#include "platform/poll_hook.h"

namespace vx {

bool Keyboard::keyWaiting() {
    if (hook_)
        hook_->onPoll(PollKind::Input);
    std::lock_guard lock(mutex_);
    return !buffer_.empty();
}

BiosKey Keyboard::readKey() {
    // Each turn of this wait goes through keyWaiting, so each turn is reported as a poll.
    while (!keyWaiting()) {
    }
    std::lock_guard lock(mutex_);
    BiosKey key = buffer_.front();
    buffer_.pop_front();
    return key;
}

uint16_t Keyboard::shiftFlags() {
    if (hook_)
        hook_->onPoll(PollKind::Input);
    std::lock_guard lock(mutex_);
    // A right Ctrl tap (0x0400 set, then cleared) before this read still reports 0x0400 here,
    // once.
    const uint16_t reported = flags_ | unreadPresses_;
    unreadPresses_ = 0;
    return reported;
}

uint8_t Keyboard::in(uint16_t port) {
    if (port == 0x64) {
        if (hook_)
            hook_->onPoll(PollKind::Input);
        std::lock_guard lock(mutex_);
        // Status bit 0 is set while a controller byte is queued.
        return controller_.empty() ? 0x00 : 0x01;
    }
    if (port != 0x60)
        return 0xFF;
    if (hook_)
        hook_->onPoll(PollKind::Input);
    std::lock_guard lock(mutex_);
    if (!controller_.empty()) {
        lastControllerByte_ = controller_.front();
        controller_.pop_front();
    }
    // An empty queue repeats the last byte taken.
    return lastControllerByte_;
}

void Keyboard::pushKey(BiosKey key) {
    std::lock_guard lock(mutex_);
    // A full buffer drops the key (the PC beeps).
    if (biosDelivery_ && buffer_.size() < kBufferSlots)
        buffer_.push_back(key);
}

void Keyboard::setShiftFlags(uint16_t flags) {
    std::lock_guard lock(mutex_);
    // Only bits that go from off to on are kept until the next read.
    unreadPresses_ |= flags & ~flags_;
    flags_ = flags;
}

void Keyboard::pushControllerByte(uint8_t byte) {
    constexpr size_t kControllerQueue = 32;
    std::lock_guard lock(mutex_);
    // A full queue of 32 drops its oldest byte.
    if (controller_.size() == kControllerQueue)
        controller_.pop_front();
    controller_.push_back(byte);
}

size_t Keyboard::buffered() const {
    std::lock_guard lock(mutex_);
    return buffer_.size();
}

}  // namespace vx
