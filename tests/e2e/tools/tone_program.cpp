// A program for the desktop host that writes a test tone to the chip from
// its main loop, keeps polling for two seconds, then ends: the end-to-end
// check that what the main loop writes reaches the speakers at its pitch.
#include "platform/sdl/sdl_host.h"

namespace {

int playTone(vx::Machine& pc) {
    // A sine on channel 0's carrier, modulator silent: F-number 580 in
    // block 4 is 580 * 49716 / 2^16 = 439.99 Hz.
    const uint8_t writes[][2] = {
        {0x01, 0x20}, {0x20, 0x01}, {0x40, 0x3F}, {0x23, 0x01}, {0x43, 0x00},
        {0x63, 0xF0}, {0x83, 0x00}, {0xC0, 0x01}, {0xA0, 0x44}, {0xB0, 0x32},
    };
    for (const auto& w : writes)
        pc.writeOpl2(w[0], w[1]);
    const uint64_t end = pc.clock().nowNs() + 2'000'000'000;
    while (pc.clock().nowNs() < end)
        pc.keyboard.keyWaiting();
    return 0;
}

}  // namespace

int main() {
    vx::SdlHost host({.title = "tone", .machine = {}});
    if (!host.open())
        return 1;
    return host.run(playTone);
}
