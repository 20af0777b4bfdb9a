#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace vx {

// A key as the keyboard BIOS hands it out: scan code in the high byte of the
// word, character in the low byte (0 for extended keys such as F1 or arrows).
struct BiosKey {
    uint8_t scan = 0;
    uint8_t character = 0;
    uint16_t word() const { return static_cast<uint16_t>(scan << 8 | character); }
    bool operator==(const BiosKey&) const = default;
};

// Shift state bits of the BIOS data area (low byte) and of the extended shift
// flags (high byte of function 12h).
namespace shift {
constexpr uint16_t kRightShift = 0x0001, kLeftShift = 0x0002, kCtrl = 0x0004, kAlt = 0x0008;
constexpr uint16_t kScrollLock = 0x0010, kNumLock = 0x0020, kCapsLock = 0x0040, kInsert = 0x0080;
constexpr uint16_t kLeftCtrl = 0x0100, kLeftAlt = 0x0200, kRightCtrl = 0x0400, kRightAlt = 0x0800;
}  // namespace shift

class PollHook;

// The keyboard: the BIOS type-ahead buffer with its shift flags (int 16h),
// and the keyboard controller's data port 60h with its make and break codes.
// The host feeds both (from its event thread); the program reads them (from
// its own), in the order the keys came.
class Keyboard {
  public:
    static constexpr size_t kBufferSlots = 15;  // the BIOS ring holds 16 words, one kept free

    void setPollHook(PollHook* hook) { hook_ = hook; }

    // int 16h function 01h: is a key waiting? The key stays in the buffer.
    bool keyWaiting();
    // int 16h function 00h: waits for a key and takes it.
    BiosKey readKey();
    // int 16h function 12h: extended shift flags. A key pressed and released
    // again before the program read the flags is reported held once, so a
    // quick tap of right Ctrl or right Alt is never lost.
    uint16_t shiftFlags();

    // Port 60h (last byte from the keyboard) and 64h (status: bit 0 = a byte waits).
    uint8_t in(uint16_t port);
    // Whether IRQ1 delivers keys into the BIOS buffer (the intro masks it).
    void setBiosDelivery(bool on) { biosDelivery_ = on; }

    // Host side.
    void pushKey(BiosKey key);
    void setShiftFlags(uint16_t flags);
    // One make or break code, including E0h prefixes, as the controller sends them.
    void pushControllerByte(uint8_t byte);
    size_t buffered() const;

  private:
    PollHook* hook_ = nullptr;
    mutable std::mutex mutex_;
    std::deque<BiosKey> buffer_;
    std::deque<uint8_t> controller_;
    uint8_t lastControllerByte_ = 0;
    uint16_t flags_ = 0;
    uint16_t unreadPresses_ = 0;
    std::atomic<bool> biosDelivery_{true};
};

}  // namespace vx
