#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/frame_latch.h"
#include "platform/idle_detector.h"
#include "platform/machine.h"
#include "platform/poll_hook.h"
#include "platform/vga.h"

namespace vx {

struct HeadlessConfig {
    bool mouseInstalled = true;
    ChipKind chip = ChipKind::Silent;
    DosConfig dos;  // drive map, memory limit; the console is captured
    bool captureAudio = false;
    bool logOpl2 = true;  // keep every chip write for inspection
};

// A PC without a window: virtual time that moves only while the program waits
// (idle polling, the retrace, reading a key), scripted keys and mouse, and the
// video memory, picture, console and chip writes open to inspection.
//
// The program runs on a thread of its own, but never at the same time as the
// test: runFor() hands it the turn and takes it back when the program's
// virtual time reaches the deadline, so every run is deterministic.
class HeadlessHost final : public PollHook {
  public:
    explicit HeadlessHost(HeadlessConfig config = {});
    ~HeadlessHost() override;

    Machine& machine() { return *machine_; }

    // Starts the program; it runs only inside runFor().
    void start(std::function<int(Machine&)> program);
    // Lets the program run for this much virtual time, or until it ends.
    void runFor(double milliseconds);
    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }

    uint64_t nowNs() const { return clock_.nowNs(); }
    // Input and retrace polls the program has made: how busy its loops are.
    uint64_t polls() const { return polls_; }
    std::string console() const { return console_; }
    const std::vector<Opl2Write>& opl2Log() { return machine_->opl2.log(); }
    const std::vector<int16_t>& audio() const { return audio_; }

    // Input, applied while the program waits for its turn.
    void pressKey(uint8_t scan, uint8_t character);
    void setShiftFlags(uint16_t flags);
    void moveMouse(int dx, int dy);
    void setMouseButtons(uint16_t buttons);

    // The picture as the monitor would show it now.
    Frame frame() const;
    // Each frame as the VGA latches it for the monitor (as the desktop host
    // shows it), handed over on the program's thread while the test waits.
    void setFrameObserver(std::function<void(const LatchedFrame&)> observer) { frameObserver_ = std::move(observer); }

    void onPoll(PollKind kind) override;

  private:
    enum class Turn { Test, Program };
    struct Abort {};

    void programThread(std::function<int(Machine&)> program);
    void giveTurn(Turn to);
    void waitForTurn(Turn mine);
    // Moves virtual time on, rendering sound and raising timer ticks, and
    // pauses the program when the deadline is reached.
    void advanceTo(uint64_t ns);
    void idle();

    HeadlessConfig config_;
    ManualClock clock_;
    std::string console_;
    std::unique_ptr<Machine> machine_;
    std::vector<int16_t> audio_;
    std::vector<int16_t> scratch_;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable turnChanged_;
    Turn turn_ = Turn::Test;
    bool finished_ = false;
    bool aborting_ = false;
    int exitCode_ = -1;
    uint64_t deadlineNs_ = 0;

    uint64_t polls_ = 0;
    std::function<void(const LatchedFrame&)> frameObserver_;
    FrameLatch latch_;
    LatchedFrame latched_;
    IdleDetector idle_;
    bool lastPollWasRetrace_ = false;
};

}  // namespace vx
