/*
 * Routes the program's port reads and writes to the devices. Ports shared with the timer handler
 * on the audio thread (PIC, PIT, OPL2) are touched only while holding the interrupt lock. The VGA
 * range is not locked, and the keyboard ports rely on the keyboard's own mutex. A read of 3DAh is
 * reported to the hook as a retrace poll before it is answered.
 */
#include "platform/machine.h"

namespace vx {

// audio is declared after interruptFlag_, pit, pic and opl2, so the references it receives point
// to objects that are already constructed.
Machine::Machine(const Clock& clock, PollHook& hook, MachineConfig config)
    : clock_(clock), hook_(hook), vga(clock), dos(std::move(config.dos), clock), audio(interruptFlag_, pit, pic, opl2) {
    keyboard.setPollHook(&hook);
    mouse.setPollHook(&hook);
    mouse.setInstalled(config.mouseInstalled);
    opl2.attach(makeChip(config.chip));
}

void Machine::out(uint16_t port, uint8_t value) {
    switch (port) {
        case 0x20:
        case 0x21: {
            InterruptsDisabled guard(interruptFlag_);
            pic.out(port, value);
            // A masked IRQ1 keeps keys out of the BIOS buffer. Only the mask
            // matters here: the timer handler's end of interrupt (port 20h, on the
            // audio thread) must not touch the keyboard.
            if (port == 0x21)
                keyboard.setBiosDelivery(!pic.irqMasked(1));
            return;
        }
        case 0x40:
        case 0x43: {
            InterruptsDisabled guard(interruptFlag_);
            pit.out(port, value);
            return;
        }
        case 0x388:
        case 0x389: {
            InterruptsDisabled guard(interruptFlag_);
            opl2.out(port, value);
            return;
        }
        default:
            if (port >= 0x3C0 && port <= 0x3DF)
                vga.out(port, value);
            return;
    }
}

void Machine::outw(uint16_t port, uint16_t value) {
    // Low byte first: outw(3C4h, 0F02h) sends 02h to 3C4h, then 0Fh to 3C5h. Each byte takes its
    // own lock.
    out(port, static_cast<uint8_t>(value));
    out(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

uint8_t Machine::in(uint16_t port) {
    switch (port) {
        case 0x20:
        case 0x21: {
            InterruptsDisabled guard(interruptFlag_);
            return pic.in(port);
        }
        case 0x60:
        case 0x64:
            return keyboard.in(port);
        case 0x388:
        case 0x389: {
            InterruptsDisabled guard(interruptFlag_);
            return opl2.in(port);
        }
        case 0x3DA:
            // The poll is reported before the status is read.
            hook_.onPoll(PollKind::Retrace);
            return vga.in(port);
        default:
            if (port >= 0x3C0 && port <= 0x3DF)
                return vga.in(port);
            // Ports with no device read as FFh.
            return 0xFF;
    }
}

void Machine::writeOpl2(uint8_t reg, uint8_t value) {
    // One guard spans both writes, so the timer handler cannot put its own address between them.
    InterruptsDisabled guard(interruptFlag_);
    opl2.out(0x388, reg);
    opl2.out(0x389, value);
}

InterruptController::Handler Machine::timerVector() {
    // Read under the lock because the timer handler may replace the vector.
    InterruptsDisabled guard(interruptFlag_);
    return pic.timerVector();
}

void Machine::setTimerVector(InterruptController::Handler handler) {
    InterruptsDisabled guard(interruptFlag_);
    pic.setTimerVector(std::move(handler));
}

}  // namespace vx
