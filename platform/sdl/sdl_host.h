#pragma once
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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
#include "platform/picture_scaler.h"
#include "platform/poll_hook.h"

namespace vx {

struct SdlHostConfig {
    std::string title;
    MachineConfig machine;
    // Without sound no sound device is opened (and nothing is said about it);
    // the timer still runs from the clock.
    bool sound = true;
};

// The desktop PC: one window that shows the VGA's picture with a 4:3 monitor's
// proportions, the keyboard and mouse of the window system, and the sound
// device, whose callback renders the chip and raises the timer interrupt at
// the exact sample of each tick.
//
// Two threads: the program runs on one of its own, as the only flow of control
// of the emulated PC; the thread that opened the window handles the window's
// events and shows the frames the VGA latched, so showing the picture never
// holds the program back (a slow display skips frames).
//
// Host keys the programs never see: F11 toggles fullscreen, F12 saves
// screenshots, Ctrl+F10 lets go of the mouse (a click in the window takes it
// again).
class SdlHost final : public PollHook, public Clock {
  public:
    explicit SdlHost(SdlHostConfig config);
    ~SdlHost() override;

    // Opens the window and the sound device; false (with a message on
    // stderr) when there is no display.
    bool open();
    // Runs the program on a thread of its own, shows its frames on this one,
    // and returns the program's exit code.
    int run(const std::function<int(Machine&)>& program);

    Machine& machine() { return *machine_; }
    // Frames the window has shown so far (any thread).
    uint64_t framesPresented() const { return framesPresented_.load(std::memory_order_relaxed); }

    uint64_t nowNs() const override;
    // Called on the program's thread.
    void onPoll(PollKind kind) override;

  private:
    // --- The window's thread -------------------------------------------------
    void windowLoop();
    void handleEvent(const SDL_Event& event);
    void handleKeyDown(const SDL_KeyboardEvent& key);
    void handleText(const char* utf8);
    void flushPendingKey();
    void updateShiftFlags(SDL_Keymod mods);
    void handleMouseMotion(const SDL_MouseMotionEvent& motion);
    void setCaptured(bool captured);
    void present();
    SDL_Rect pictureRect(int width, int height) const;

    // --- The program's thread ------------------------------------------------
    void waitIdle();
    void takeScreenshots();

    // --- Any thread ------------------------------------------------------------
    void wakeProgram();
    void wakeWindow();
    void startAudio();
    void stopAudio();
    static void audioCallback(void* self, Uint8* stream, int bytes);
    void silentClockThread();

    SdlHostConfig config_;
    std::chrono::steady_clock::time_point start_;
    std::unique_ptr<Machine> machine_;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's own pixels; fetched again after a resize
    bool redrawAll_ = true;
    bool inputArrived_ = false;
    std::vector<uint32_t> staging_;  // for a window whose pixels are not 32-bit RGB
    LatchedFrame shown_;
    PictureScaler scaler_;
    FrameLatch latch_;
    Uint32 wakeEvent_ = 0;
    std::atomic<bool> windowWakePending_{false};
    std::atomic<bool> programDone_{false};
    std::atomic<bool> screenshotRequested_{false};
    std::atomic<uint64_t> framesPresented_{0};

    SDL_AudioDeviceID audioDevice_ = 0;
    std::thread silentClock_;
    std::atomic<bool> silentClockRunning_{false};

    std::mutex wakeMutex_;
    std::condition_variable wakeProgramCv_;
    bool programWakePending_ = false;  // guarded by wakeMutex_

    // A key down waits for the text it types before it goes to the BIOS.
    const struct PcKey* pendingKey_ = nullptr;
    uint16_t pendingWord_ = 0;
    uint16_t mouseButtons_ = 0;
    bool captured_ = false;
    double mouseRemainderX_ = 0, mouseRemainderY_ = 0;

    IdleDetector idle_;
    bool lastPollWasRetrace_ = false;
};

}  // namespace vx
