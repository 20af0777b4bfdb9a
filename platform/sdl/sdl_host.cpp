#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/png_writer.h"
#include "platform/program_exit.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/termination_signals.h"

namespace vx {

namespace {

constexpr int kAudioBufferSamples = 512;
// The longest a program that polls without anything happening sleeps.
constexpr uint64_t kLongestIdleWaitNs = 20'000'000;
// The window's thread wakes for events and frames; this is only a backstop.
constexpr int kWindowWaitMs = 100;
constexpr int kPictureAspectWidth = 4, kPictureAspectHeight = 3;
// Window sizes to start with, largest first: 4:3, and wide enough for 720 columns.
constexpr SDL_Point kWindowSizes[] = {{1440, 1080}, {1280, 960}, {960, 720}, {800, 600}, {640, 480}};

SDL_Point initialWindowSize() {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    for (const SDL_Point& size : kWindowSizes)
        if (size.x * 10 <= usable.w * 9 && size.y * 10 <= usable.h * 9)
            return size;
    return kWindowSizes[std::size(kWindowSizes) - 1];
}
constexpr int kVirtualScreenLines = 698;

uint16_t biosWordFor(const PcKey& key, SDL_Keymod mods) {
    if (mods & KMOD_LALT)
        return key.alt;
    if (mods & KMOD_CTRL)
        return key.ctrl;
    if (mods & KMOD_SHIFT)
        return key.shifted;
    return key.normal;
}

}  // namespace

SdlHost::SdlHost(SdlHostConfig config) : config_(std::move(config)), start_(std::chrono::steady_clock::now()) {
    machine_ = std::make_unique<Machine>(*this, *this, config_.machine);
}

SdlHost::~SdlHost() {
    stopAudio();
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_Quit();
}

uint64_t SdlHost::nowNs() const {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count());
}

bool SdlHost::open() {
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
    // The termination signals are the program's to answer (a quit request), not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    catchTerminationSignals();
    // The window's own pixels (shared memory on X11), filled by our scaler:
    // a software OpenGL would spend most of a core rasterising the picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", config_.title.c_str(), SDL_GetError());
        return false;
    }
    const SDL_Point size = initialWindowSize();
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", config_.title.c_str(), SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    if (!SDL_GetWindowSurface(window_)) {
        std::fprintf(stderr, "%s: cannot draw into the window: %s\n", config_.title.c_str(), SDL_GetError());
        return false;
    }
    wakeEvent_ = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    startAudio();
    return true;
}

int SdlHost::run(const std::function<int(Machine&)>& program) {
    int code = 0;
    std::thread programThread([&] {
        try {
            code = program(*machine_);
        } catch (const ProgramExit& exit) {
            code = exit.code;
        }
        programDone_ = true;
        wakeWindow();
    });
    windowLoop();
    programThread.join();
    stopAudio();
    return code;
}

// --- Sound and the timer -------------------------------------------------------

void SdlHost::startAudio() {
    // A timer tick may be what the program waits for.
    machine_->audio.setTickObserver([this] { wakeProgram(); });
    if (config_.sound && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = static_cast<int>(kOplSampleRate);
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = kAudioBufferSamples;
        want.callback = &SdlHost::audioCallback;
        want.userdata = this;
        // No allowed changes: SDL converts to what the device can do.
        audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (audioDevice_) {
        SDL_PauseAudioDevice(audioDevice_, 0);
        return;
    }
    if (config_.sound)
        std::fprintf(stderr, "%s: no sound device (%s); running silent\n", config_.title.c_str(), SDL_GetError());
    silentClockRunning_ = true;
    silentClock_ = std::thread([this] { silentClockThread(); });
}

void SdlHost::stopAudio() {
    if (audioDevice_) {
        SDL_CloseAudioDevice(audioDevice_);
        audioDevice_ = 0;
    }
    if (silentClock_.joinable()) {
        silentClockRunning_ = false;
        silentClock_.join();
    }
}

void SdlHost::audioCallback(void* self, Uint8* stream, int bytes) {
    auto* host = static_cast<SdlHost*>(self);
    host->machine_->audio.render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t));
}

// Without a sound device the stream still keeps time: it is rendered in step
// with the wall clock and thrown away.
void SdlHost::silentClockThread() {
    std::vector<int16_t> discard(kAudioBufferSamples);
    const auto begin = std::chrono::steady_clock::now();
    uint64_t rendered = 0;
    while (silentClockRunning_) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        const uint64_t due = static_cast<uint64_t>(elapsed * kOplSampleRate);
        while (rendered < due) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(due - rendered, discard.size()));
            machine_->audio.render(discard.data(), n);
            rendered += n;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// --- The program's thread: polls, latching frames, and not spinning ------------

void SdlHost::onPoll(PollKind kind) {
    if (screenshotRequested_.exchange(false))
        takeScreenshots();
    Vga& vga = machine_->vga;
    if (latch_.onPoll(vga, kind, nowNs()))
        wakeWindow();
    if (kind == PollKind::Retrace) {
        // Spinning on a clear retrace bit, waiting for it to be set: sleep
        // until the retrace begins. Waking late loses nothing, since the
        // status shows a retrace the program has not seen yet even after the
        // bit fell. A read right after a retrace was shown (the attribute
        // flip-flop reset, or the wait for the bit to fall) never sleeps.
        const bool spinning = lastPollWasRetrace_;
        lastPollWasRetrace_ = true;
        if (!spinning || vga.retraceReport().lastReadShowedRetrace() || vga.inVerticalRetrace() || vga.retraceOwed())
            return;
        std::this_thread::sleep_until(start_ + std::chrono::nanoseconds(vga.nextRetraceStartNs()));
        return;
    }
    lastPollWasRetrace_ = false;
    if (idle_.idleAfterPoll(*machine_))
        waitIdle();
}

void SdlHost::waitIdle() {
    // Nothing happened for a whole pass: wait for input, a timer tick, or the
    // next retrace when there is a frame to latch there or the program counts
    // retraces.
    const Vga& vga = machine_->vga;
    const uint64_t now = nowNs();
    uint64_t until = now + kLongestIdleWaitNs;
    if (latch_.pictureChangedSinceLatch(vga) || FrameLatch::retracePaced(vga, now))
        until = std::min(until, vga.nextRetraceStartNs());
    std::unique_lock lock(wakeMutex_);
    wakeProgramCv_.wait_until(lock, start_ + std::chrono::nanoseconds(until), [this] { return programWakePending_; });
    programWakePending_ = false;
}

void SdlHost::wakeProgram() {
    {
        std::lock_guard lock(wakeMutex_);
        programWakePending_ = true;
    }
    wakeProgramCv_.notify_one();
}

void SdlHost::takeScreenshots() {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string base = config_.title + "-" + stamp;
    Frame picture;
    machine_->vga.scanOut(picture);
    Frame whole;
    machine_->vga.renderPlanes(whole, picture.width, kVirtualScreenLines, 0, std::max(1, picture.width / 8));
    const bool ok = writePng(base + ".png", picture) && writePng(base + "-virtual.png", whole);
    std::fprintf(stderr, "%s: %s %s.png and %s-virtual.png\n", config_.title.c_str(), ok ? "saved" : "could not save",
                 base.c_str(), base.c_str());
}

// --- The window's thread: events and presenting ---------------------------------

void SdlHost::wakeWindow() {
    if (windowWakePending_.exchange(true))
        return;
    SDL_Event wake{};
    wake.type = wakeEvent_;
    SDL_PushEvent(&wake);
}

void SdlHost::windowLoop() {
    while (!programDone_) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, kWindowWaitMs)) {
            handleEvent(event);
            while (SDL_PollEvent(&event))
                handleEvent(event);
        }
        flushPendingKey();
        if (terminationSignalled()) {
            machine_->requestQuit();
            inputArrived_ = true;
        }
        // Input was handed over: the program looks at once.
        if (inputArrived_) {
            inputArrived_ = false;
            wakeProgram();
        }
        present();
    }
}

void SdlHost::handleEvent(const SDL_Event& event) {
    if (event.type == wakeEvent_) {
        windowWakePending_ = false;  // a frame came; present() takes it
        return;
    }
    inputArrived_ = true;
    switch (event.type) {
        case SDL_QUIT:
            machine_->requestClose();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                machine_->requestClose();
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                setCaptured(false);
            else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                surface_ = nullptr;  // the old one is gone with the old size
            redrawAll_ = true;
            break;
        case SDL_KEYDOWN:
            handleKeyDown(event.key);
            break;
        case SDL_KEYUP:
            if (const PcKey* key = pcKeyFor(event.key.keysym.scancode)) {
                if (key->extended)
                    machine_->keyboard.pushControllerByte(0xE0);
                machine_->keyboard.pushControllerByte(static_cast<uint8_t>(key->make | 0x80));
            }
            updateShiftFlags(static_cast<SDL_Keymod>(event.key.keysym.mod));
            break;
        case SDL_TEXTINPUT:
            handleText(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            handleMouseMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (down && !captured_) {
                // The click that takes the mouse is the window's, not the program's.
                setCaptured(true);
                break;
            }
            const uint16_t bit = event.button.button == SDL_BUTTON_LEFT     ? 1
                                 : event.button.button == SDL_BUTTON_RIGHT  ? 2
                                 : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                            : 0;
            mouseButtons_ = down ? (mouseButtons_ | bit) : (mouseButtons_ & ~bit);
            machine_->mouse.setButtons(mouseButtons_);
            break;
        }
        default:
            break;
    }
}

// The modifiers as this key event left them: SDL_GetModState() would already
// tell the state after the whole batch of events, so a right Ctrl pressed and
// released within one batch would never show as held.
void SdlHost::updateShiftFlags(SDL_Keymod mods) {
    struct ShiftFlag {
        int sdlMods;  // any of these
        uint16_t flag;
    };
    static constexpr ShiftFlag kShiftFlags[] = {
        {KMOD_RSHIFT, shift::kRightShift}, {KMOD_LSHIFT, shift::kLeftShift}, {KMOD_CTRL, shift::kCtrl},
        {KMOD_ALT, shift::kAlt},           {KMOD_NUM, shift::kNumLock},      {KMOD_CAPS, shift::kCapsLock},
        {KMOD_LCTRL, shift::kLeftCtrl},    {KMOD_LALT, shift::kLeftAlt},     {KMOD_RCTRL, shift::kRightCtrl},
        {KMOD_RALT, shift::kRightAlt},
    };
    uint16_t flags = 0;
    for (const ShiftFlag& f : kShiftFlags)
        if (mods & f.sdlMods)
            flags |= f.flag;
    machine_->keyboard.setShiftFlags(flags);
}

void SdlHost::handleKeyDown(const SDL_KeyboardEvent& event) {
    flushPendingKey();
    const SDL_Keymod mods = static_cast<SDL_Keymod>(event.keysym.mod);
    updateShiftFlags(mods);
    const SDL_Scancode sc = event.keysym.scancode;
    // Host keys.
    if (sc == SDL_SCANCODE_F11 && !event.repeat) {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        surface_ = nullptr;
        redrawAll_ = true;
        return;
    }
    if (sc == SDL_SCANCODE_F12 && !event.repeat) {
        // Video memory belongs to the program's thread: it takes them.
        screenshotRequested_ = true;
        return;
    }
    if (sc == SDL_SCANCODE_F10 && (mods & KMOD_CTRL)) {
        if (!event.repeat)
            setCaptured(!captured_);
        return;
    }
    const PcKey* key = pcKeyFor(sc);
    if (!key)
        return;
    if (key->extended)
        machine_->keyboard.pushControllerByte(0xE0);
    machine_->keyboard.pushControllerByte(key->make);
    const uint16_t word = biosWordFor(*key, mods);
    if (word == 0)
        return;
    if (key->typesText && !(mods & (KMOD_CTRL | KMOD_LALT))) {
        // The layout decides the character: wait for the text event.
        pendingKey_ = key;
        pendingWord_ = word;
        return;
    }
    machine_->keyboard.pushKey({static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)});
}

void SdlHost::handleText(const char* utf8) {
    const std::string typed = utf8ToCp437(utf8, 0);
    for (unsigned char c : typed) {
        if (c == 0)
            continue;
        const uint8_t scan = pendingKey_ ? static_cast<uint8_t>(pendingWord_ >> 8) : 0;
        machine_->keyboard.pushKey({scan, c});
        pendingKey_ = nullptr;
    }
    pendingKey_ = nullptr;
}

void SdlHost::flushPendingKey() {
    // A key whose text never came (a dead key, say): the US character.
    if (!pendingKey_)
        return;
    machine_->keyboard.pushKey({static_cast<uint8_t>(pendingWord_ >> 8), static_cast<uint8_t>(pendingWord_)});
    pendingKey_ = nullptr;
}

SDL_Rect SdlHost::pictureRect(int w, int h) const {
    // The picture fills a 4:3 monitor whatever its pixel count.
    int pw = w, ph = w * kPictureAspectHeight / kPictureAspectWidth;
    if (ph > h) {
        ph = h;
        pw = h * kPictureAspectWidth / kPictureAspectHeight;
    }
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

void SdlHost::setCaptured(bool captured) {
    captured_ = captured;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowTitle(window_,
                       captured ? (config_.title + "  (Ctrl+F10 frees the mouse)").c_str() : config_.title.c_str());
}

void SdlHost::handleMouseMotion(const SDL_MouseMotionEvent& motion) {
    const Frame& picture = shown_.picture;
    if (!surface_ || picture.width <= 0)
        return;
    const SDL_Rect rect = pictureRect(surface_->w, surface_->h);
    if (rect.w <= 0 || rect.h <= 0)
        return;
    // Window units to pixels (they differ on high-density screens).
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    const double toPixelsX = double(surface_->w) / windowW, toPixelsY = double(surface_->h) / windowH;
    const double scaleX = double(picture.width) / rect.w, scaleY = double(picture.height) / rect.h;
    MouseDriver& mouse = machine_->mouse;
    if (captured_) {
        // Captured, the pointer moves with the hand at the window's scale and
        // can reach every line of the virtual screen.
        mouseRemainderX_ += motion.xrel * toPixelsX * scaleX;
        mouseRemainderY_ += motion.yrel * toPixelsY * scaleY;
        const int dx = static_cast<int>(std::trunc(mouseRemainderX_));
        const int dy = static_cast<int>(std::trunc(mouseRemainderY_));
        mouseRemainderX_ -= dx;
        mouseRemainderY_ -= dy;
        mouse.move(dx, dy);
        return;
    }
    // Free, the pointer stands where the host pointer is over the picture
    // shown (whose top line the frame carries).
    const int x = static_cast<int>((motion.x * toPixelsX - rect.x) * scaleX);
    const int y = static_cast<int>((motion.y * toPixelsY - rect.y) * scaleY);
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return;
    mouse.setPosition(x, y + shown_.topLine);
}

// Shows the newest latched frame, if there is one (a display that cannot keep
// up thus skips frames), rewriting only the rows that changed.
void SdlHost::present() {
    const bool fresh = latch_.takeNewer(shown_);
    if (!fresh && !redrawAll_)
        return;
    if (shown_.picture.width <= 0)
        return;
    if (!surface_) {
        surface_ = SDL_GetWindowSurface(window_);
        if (!surface_)
            return;
        redrawAll_ = true;
    }
    const SDL_Rect rect = pictureRect(surface_->w, surface_->h);
    if (rect.w <= 0 || rect.h <= 0)
        return;
    scaler_.setTarget(rect.w, rect.h);
    const bool everything = redrawAll_;
    redrawAll_ = false;

    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0)
        return;
    // 32-bit RGB windows take the picture straight; others through a copy.
    const bool direct =
        surface_->format->format == SDL_PIXELFORMAT_RGB888 || surface_->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (everything)
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
    auto* pixels = static_cast<uint8_t*>(surface_->pixels);
    std::vector<RowSpan> spans;
    if (direct) {
        auto* target = reinterpret_cast<uint32_t*>(pixels + size_t(rect.y) * size_t(surface_->pitch)) + rect.x;
        spans = scaler_.scale(shown_.picture, target, surface_->pitch / 4, everything);
    } else {
        staging_.resize(size_t(rect.w) * size_t(rect.h));
        spans = scaler_.scale(shown_.picture, staging_.data(), rect.w, everything);
        for (const RowSpan& span : spans)
            SDL_ConvertPixels(rect.w, span.end - span.first, SDL_PIXELFORMAT_ARGB8888,
                              staging_.data() + size_t(span.first) * size_t(rect.w), rect.w * 4,
                              surface_->format->format,
                              pixels + size_t(rect.y + span.first) * size_t(surface_->pitch) +
                                  size_t(rect.x) * surface_->format->BytesPerPixel,
                              surface_->pitch);
    }
    if (SDL_MUSTLOCK(surface_))
        SDL_UnlockSurface(surface_);
    framesPresented_.fetch_add(1, std::memory_order_relaxed);
    if (everything) {
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (spans.empty())
        return;
    std::vector<SDL_Rect> rects;
    for (const RowSpan& span : spans)
        rects.push_back({rect.x, rect.y + span.first, rect.w, span.end - span.first});
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace vx
