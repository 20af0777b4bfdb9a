#pragma once
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/idle_detector.h"
#include "platform/machine.h"
#include "platform/poll_hook.h"
#include "platform/vga_frame.h"

namespace vx {

struct SdlHostConfig {
    std::string title;
    MachineConfig machine;
};

// The desktop PC: one window that shows the VGA's picture with a 4:3 monitor's
// proportions, the keyboard and mouse of the window system, and the sound
// device, whose callback renders the chip and raises the timer interrupt at
// the exact sample of each tick.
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
    // Runs the program on this thread and returns its exit code.
    int run(const std::function<int(Machine&)>& program);

    Machine& machine() { return *machine_; }

    uint64_t nowNs() const override;
    void onPoll(PollKind kind) override;

  private:
    void pumpEvents();
    void handleEvent(const SDL_Event& event);
    void handleKeyDown(const SDL_KeyboardEvent& key);
    void handleText(const char* utf8);
    void flushPendingKey();
    void updateShiftFlags();
    void handleMouseMotion(const SDL_MouseMotionEvent& motion);
    void setCaptured(bool captured);
    void presentIfDue(bool force = false);
    void waitIdle();
    SDL_Rect pictureRect() const;
    bool ensureScaledTexture(int width, int height);
    void takeScreenshots();
    void startAudio();
    void stopAudio();
    static void audioCallback(void* self, Uint8* stream, int bytes);
    void silentClockThread();

    SdlHostConfig config_;
    std::chrono::steady_clock::time_point start_;
    std::unique_ptr<Machine> machine_;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    SDL_Texture* scaled_ = nullptr;  // the picture enlarged by whole numbers
    int scaledWidth_ = 0, scaledHeight_ = 0;
    Frame frame_;
    uint64_t presentedVersion_ = ~0ull;
    uint64_t lastPresentNs_ = 0;
    bool exposed_ = true;

    SDL_AudioDeviceID audioDevice_ = 0;
    std::thread silentClock_;
    std::atomic<bool> silentClockRunning_{false};
    std::atomic<bool> waiting_{false};
    Uint32 wakeEvent_ = 0;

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
