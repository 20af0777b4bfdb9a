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
constexpr uint64_t kRetraceSpinNs = 400'000;
constexpr uint32_t kLongestIdleWaitMs = 20;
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
    if (scaled_)
        SDL_DestroyTexture(scaled_);
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_Quit();
}

uint64_t SdlHost::nowNs() const {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count());
}

bool SdlHost::open() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
    // The termination signals are the program's to answer (a quit request), not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    catchTerminationSignals();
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
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        std::fprintf(stderr, "%s: cannot draw into the window: %s\n", config_.title.c_str(), SDL_GetError());
        return false;
    }
    wakeEvent_ = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    startAudio();
    return true;
}

int SdlHost::run(const std::function<int(Machine&)>& program) {
    int code;
    try {
        code = program(*machine_);
    } catch (const ProgramExit& exit) {
        code = exit.code;
    }
    stopAudio();
    return code;
}

// --- Sound and the timer -------------------------------------------------------

void SdlHost::startAudio() {
    machine_->audio.setTickObserver([this] {
        // Wake the main loop so it sees the tick flag at once.
        if (waiting_.exchange(false)) {
            SDL_Event wake{};
            wake.type = wakeEvent_;
            SDL_PushEvent(&wake);
        }
    });
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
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

// --- Polling: input, presenting, and not spinning ------------------------------

void SdlHost::onPoll(PollKind kind) {
    if (kind == PollKind::Retrace) {
        // Spinning on the retrace bit: sleep until just before the retrace
        // begins, then spin the last moment, since the bit is set for only
        // two scan lines and a sleep may overshoot that.
        const bool spinning = lastPollWasRetrace_;
        lastPollWasRetrace_ = true;
        if (!spinning || machine_->vga.inVerticalRetrace())
            return;
        const uint64_t wake = machine_->vga.nextRetraceStartNs();
        const uint64_t now = nowNs();
        if (wake > now + kRetraceSpinNs) {
            pumpEvents();
            presentIfDue();
            const uint64_t after = nowNs();
            if (wake > after + kRetraceSpinNs)
                std::this_thread::sleep_for(std::chrono::nanoseconds(wake - after - kRetraceSpinNs));
        }
        return;
    }
    pumpEvents();
    presentIfDue();
    lastPollWasRetrace_ = false;
    if (idle_.idleAfterPoll(*machine_)) {
        waitIdle();
    }
}

void SdlHost::waitIdle() {
    // Nothing happened for a whole pass: wait for input, a timer tick, or the
    // moment the next frame may be presented.
    const double frameNs = 1e9 / std::max(1.0, machine_->vga.frameRateHz());
    const uint64_t now = nowNs();
    const uint64_t nextPresent = lastPresentNs_ + static_cast<uint64_t>(frameNs);
    uint32_t timeoutMs = kLongestIdleWaitMs;
    if (presentedVersion_ != machine_->vga.pictureVersion())
        timeoutMs = nextPresent > now ? static_cast<uint32_t>((nextPresent - now) / 1'000'000 + 1) : 0;
    waiting_ = true;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeoutMs)))
        handleEvent(event);
    waiting_ = false;
    pumpEvents();
    presentIfDue();
}

void SdlHost::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(event);
    if (terminationSignalled())
        machine_->requestQuit();
    flushPendingKey();
}

void SdlHost::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            machine_->requestClose();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                machine_->requestClose();
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                setCaptured(false);
            exposed_ = true;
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
            updateShiftFlags();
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

void SdlHost::updateShiftFlags() {
    const SDL_Keymod mods = SDL_GetModState();
    uint16_t flags = 0;
    if (mods & KMOD_RSHIFT)
        flags |= shift::kRightShift;
    if (mods & KMOD_LSHIFT)
        flags |= shift::kLeftShift;
    if (mods & KMOD_CTRL)
        flags |= shift::kCtrl;
    if (mods & KMOD_ALT)
        flags |= shift::kAlt;
    if (mods & KMOD_NUM)
        flags |= shift::kNumLock;
    if (mods & KMOD_CAPS)
        flags |= shift::kCapsLock;
    if (mods & KMOD_LCTRL)
        flags |= shift::kLeftCtrl;
    if (mods & KMOD_LALT)
        flags |= shift::kLeftAlt;
    if (mods & KMOD_RCTRL)
        flags |= shift::kRightCtrl;
    if (mods & KMOD_RALT)
        flags |= shift::kRightAlt;
    machine_->keyboard.setShiftFlags(flags);
}

void SdlHost::handleKeyDown(const SDL_KeyboardEvent& event) {
    flushPendingKey();
    updateShiftFlags();
    const SDL_Keymod mods = static_cast<SDL_Keymod>(event.keysym.mod);
    const SDL_Scancode sc = event.keysym.scancode;
    // Host keys.
    if (sc == SDL_SCANCODE_F11 && !event.repeat) {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        exposed_ = true;
        return;
    }
    if (sc == SDL_SCANCODE_F12 && !event.repeat) {
        takeScreenshots();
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

SDL_Rect SdlHost::pictureRect() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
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
    const SDL_Rect rect = pictureRect();
    if (rect.w <= 0 || rect.h <= 0 || frame_.width <= 0)
        return;
    // Window pixels to renderer pixels (they differ on high-density screens).
    int windowW = 1, windowH = 1, outputW = 1, outputH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    const double toOutputX = double(outputW) / windowW, toOutputY = double(outputH) / windowH;
    const double scaleX = double(frame_.width) / rect.w, scaleY = double(frame_.height) / rect.h;
    MouseDriver& mouse = machine_->mouse;
    if (captured_) {
        // Captured, the pointer moves with the hand at the window's scale and
        // can reach every line of the virtual screen.
        mouseRemainderX_ += motion.xrel * toOutputX * scaleX;
        mouseRemainderY_ += motion.yrel * toOutputY * scaleY;
        const int dx = static_cast<int>(std::trunc(mouseRemainderX_));
        const int dy = static_cast<int>(std::trunc(mouseRemainderY_));
        mouseRemainderX_ -= dx;
        mouseRemainderY_ -= dy;
        mouse.move(dx, dy);
        return;
    }
    // Free, the pointer stands where the host pointer is over the picture.
    const Vga& vga = machine_->vga;
    const int bytesPerLine = std::max(1, vga.crtc(0x13) * 2);
    const int topLine = ((vga.crtc(0x0C) << 8) | vga.crtc(0x0D)) / bytesPerLine;
    const int x = static_cast<int>((motion.x * toOutputX - rect.x) * scaleX);
    const int y = static_cast<int>((motion.y * toOutputY - rect.y) * scaleY);
    if (x < 0 || y < 0 || x >= frame_.width || y >= frame_.height)
        return;
    mouse.setPosition(x, y + topLine);
}

void SdlHost::presentIfDue(bool force) {
    const Vga& vga = machine_->vga;
    const uint64_t version = vga.pictureVersion();
    const uint64_t now = nowNs();
    const double frameNs = 1e9 / std::max(1.0, vga.frameRateHz());
    if (!force && !exposed_ && version == presentedVersion_)
        return;
    if (!force && !exposed_ && now < lastPresentNs_ + static_cast<uint64_t>(frameNs))
        return;
    vga.scanOut(frame_);
    if (frame_.width <= 0 || frame_.height <= 0)
        return;
    if (!texture_ || textureWidth_ != frame_.width || textureHeight_ != frame_.height) {
        if (texture_)
            SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame_.width,
                                     frame_.height);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        textureWidth_ = frame_.width;
        textureHeight_ = frame_.height;
    }
    SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(), frame_.width * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect rect = pictureRect();
    // Sharp scaling: enlarge by whole numbers with hard pixel edges, then
    // smooth only the last fraction, so pixels keep even sizes and stay crisp.
    const int factorX = std::max(1, (rect.w + frame_.width - 1) / frame_.width);
    const int factorY = std::max(1, (rect.h + frame_.height - 1) / frame_.height);
    SDL_Texture* source = texture_;
    if (ensureScaledTexture(frame_.width * factorX, frame_.height * factorY)) {
        SDL_SetRenderTarget(renderer_, scaled_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        source = scaled_;
    }
    SDL_RenderCopy(renderer_, source, nullptr, &rect);
    SDL_RenderPresent(renderer_);
    presentedVersion_ = version;
    lastPresentNs_ = now;
    exposed_ = false;
}

bool SdlHost::ensureScaledTexture(int width, int height) {
    if (scaled_ && scaledWidth_ == width && scaledHeight_ == height)
        return true;
    if (scaled_)
        SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!scaled_)
        return false;
    SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    scaledWidth_ = width;
    scaledHeight_ = height;
    return true;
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

}  // namespace vx
