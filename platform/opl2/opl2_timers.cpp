/*
 * Holds the two timers' counters, masks and flags. advance() steps them from one shared sample
 * counter, writeControl() starts, stops, masks or clears them, and status() folds the flags into
 * the status byte. The caller passes the presets on each call.
 */
#include "platform/opl2/opl2_timers.h"

namespace vx::opl2 {

void Timers::reset() {
    *this = Timers{};
}

void Timers::writeControl(uint8_t value, uint8_t preset1, uint8_t preset2) {
    if (value & 0x80) {
        timer1_.flag = false;
        timer2_.flag = false;
        return;
    }
    timer1_.masked = value & 0x40;
    timer2_.masked = value & 0x20;
    const bool start1 = value & 0x01;
    const bool start2 = value & 0x02;
    // The preset is loaded only when a stopped timer starts, so a rewrite that keeps a timer
    // running leaves its count going.
    if (start1 && !timer1_.running)
        timer1_.count = preset1;
    if (start2 && !timer2_.running)
        timer2_.count = preset2;
    timer1_.running = start1;
    timer2_.running = start2;
}

uint8_t Timers::status() const {
    uint8_t s = 0;
    if (timer1_.flag)
        s |= 0x40;
    if (timer2_.flag)
        s |= 0x20;
    if (s)
        s |= 0x80;
    return s;
}

bool Timers::Timer::tick(uint8_t preset) {
    if (!running)
        return false;
    // Counts up and overflows past 255, then reloads, so a preset of 255 overflows on every tick.
    if (++count != 0)
        return false;
    count = preset;
    // A masked timer still reloads and still reports its overflow to advance(); only its flag
    // stays clear.
    if (!masked)
        flag = true;
    return true;
}

bool Timers::advance(uint8_t preset1, uint8_t preset2) {
    ++sampleCounter_;
    bool overflow1 = false;
    if ((sampleCounter_ & 3) == 0)
        overflow1 = timer1_.tick(preset1);
    if ((sampleCounter_ & 15) == 0)
        timer2_.tick(preset2);
    return overflow1;
}

}  // namespace vx::opl2
