#pragma once
#include <cstdint>
#include <mutex>

namespace vx {

class PollHook;

// The mouse driver (int 33h): presence, buttons and position within the
// ranges set, set position, ranges and software reset. The host moves it in
// the driver's own coordinates (from its event thread); the driver's pointer
// is never shown.
class MouseDriver {
  public:
    struct State {
        uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
        uint16_t x = 0;
        uint16_t y = 0;
    };

    void setPollHook(PollHook* hook) { hook_ = hook; }
    void setInstalled(bool installed) { installed_ = installed; }
    bool installed() const { return installed_; }

    // Function 00h: reset; answers whether a driver is installed.
    bool reset();
    // Function 03h.
    State read();
    // Function 04h.
    void setPosition(int x, int y);
    // Functions 07h and 08h.
    void setHorizontalRange(int min, int max);
    void setVerticalRange(int min, int max);
    // Function 21h: software reset; the driver's state back to its defaults.
    bool softwareReset();

    // Host side: relative motion in driver units, and the buttons held.
    void move(int dx, int dy);
    // A button pressed and released again before the program read the state
    // is reported down once, so a quick click is never lost.
    void setButtons(uint16_t buttons);

    // For tests and the host: the state without counting as a poll.
    State peek() const;
    int minX() const;
    int maxX() const;
    int minY() const;
    int maxY() const;

  private:
    void restoreDefaults();
    void moveLocked(int dx, int dy);

    PollHook* hook_ = nullptr;
    mutable std::mutex mutex_;
    bool installed_ = true;
    State state_;
    uint16_t unreadPresses_ = 0;
    int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
};

}  // namespace vx
