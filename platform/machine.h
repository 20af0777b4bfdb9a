#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio_stream.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/interrupts.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/opl2_bus.h"
#include "platform/pit.h"
#include "platform/poll_hook.h"
#include "platform/vga.h"

namespace vx {

// What sits behind ports 388h/389h.
enum class ChipKind {
    Emulated,  // our YM3812
    Silent,    // answers like a chip but makes no sound
    None,      // no card: the bus floats
};

struct MachineConfig {
    bool mouseInstalled = true;
    ChipKind chip = ChipKind::Emulated;
    DosConfig dos;
};

// The BIOS data area bytes that the programs touch (the video BIOS's own
// state, mode and cursor, lives with the VGA).
struct BiosDataArea {
    uint8_t textColumns = 80;  // 0040:004Ah
};

// The PC the programs run on: the devices, the CPU's port space and its
// interrupt flag. Everything the programs do to the hardware goes through
// here, so the same program code runs on the SDL host and the headless host.
class Machine {
  public:
    Machine(const Clock& clock, PollHook& hook, MachineConfig config);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The CPU's port instructions. The timer, interrupt controller and chip
    // ports are shared with the timer interrupt and so take the interrupt
    // lock; the VGA belongs to the main loop alone.
    void out(uint16_t port, uint8_t value);
    void outw(uint16_t port, uint16_t value);
    uint8_t in(uint16_t port);

    // Writes one OPL2 register: address and data go in together, so a write
    // from the main loop never interleaves with the timer handler's writes.
    void writeOpl2(uint8_t reg, uint8_t value);

    InterruptFlag& interruptFlag() { return interruptFlag_; }

    // DOS get/set interrupt vector 08h.
    InterruptController::Handler timerVector();
    void setTimerVector(InterruptController::Handler handler);

    // The window system asked the program to close (its close button).
    bool takeCloseRequest() { return closeRequested_.exchange(false); }
    void requestClose() { closeRequested_.store(true); }

    // The operating system asked the program to end (a termination signal):
    // it ends as a confirmed quit does, without asking. Stays set.
    bool quitRequested() const { return quitRequested_.load(); }
    void requestQuit() { quitRequested_.store(true); }

    const Clock& clock() const { return clock_; }

  private:
    const Clock& clock_;
    PollHook& hook_;
    InterruptFlag interruptFlag_;
    std::atomic<bool> closeRequested_{false};
    std::atomic<bool> quitRequested_{false};

  public:
    Vga vga;
    Keyboard keyboard;
    MouseDriver mouse;
    Dos dos;
    BiosDataArea bios;
    Pit pit;
    InterruptController pic;
    Opl2Bus opl2;
    AudioStream audio;
};

// Makes the device for a chip kind (nullptr for none).
std::unique_ptr<Opl2Device> makeChip(ChipKind kind);

// A record that works on the PC: the parts of a program that hold state of
// their own (the tracker's player and screen) derive from it virtually, so a
// record made of several of them still holds one PC.
struct OnMachine {
    explicit OnMachine(Machine& machine) : pc(machine) {}
    Machine& pc;
};

}  // namespace vx
