// Key-to-screen latency of a window: sends a key through the X server (XTEST),
// as a keyboard would, and times until the window's pixels change, read back
// through shared memory. Keys alternate (e.g. Down, Up) so that each press
// changes the picture. Prints the median and the spread over all presses.
// Usage: key_latency WINDOW_ID KEYSYM_A KEYSYM_B [PRESSES]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Reads a window's pixels through MIT-SHM into an XImage backed by a shared segment. grab returns
// a copy, and differs captures afresh and compares it with that copy. The size is fixed at
// construction.
struct Grabber {
    Display* display;
    Window window;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};

    Grabber(Display* d, Window w, int width, int height) : display(d), window(w) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        image = XShmCreateImage(display, attributes.visual, unsigned(attributes.depth), ZPixmap, nullptr, &shm,
                                unsigned(width), unsigned(height));
        // The segment holds one full image: bytes per line times height.
        shm.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(image->height), IPC_CREAT | 0600);
        shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = False;
        XShmAttach(display, &shm);
        // XSync makes the server finish attaching before the segment is marked for removal.
        XSync(display, False);
        // A segment marked for removal is freed once every attachment is gone, so it does not
        // outlive the processes.
        shmctl(shm.shmid, IPC_RMID, nullptr);
    }
    ~Grabber() {
        XShmDetach(display, &shm);
        XDestroyImage(image);
        shmdt(shm.shmaddr);
    }
    std::vector<char> grab() {
        XShmGetImage(display, window, image, 0, 0, AllPlanes);
        return {image->data, image->data + size_t(image->bytes_per_line) * size_t(image->height)};
    }
    // Compares only from.size() bytes, so from must be a grab from this same Grabber.
    bool differs(const std::vector<char>& from) {
        XShmGetImage(display, window, image, 0, 0, AllPlanes);
        return std::memcmp(image->data, from.data(), from.size()) != 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: key_latency WINDOW_ID KEYSYM_A KEYSYM_B [PRESSES]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "key_latency: no display\n");
        return 1;
    }
    // Base 0 accepts a window id in hex with 0x or in decimal.
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const KeyCode keys[2] = {XKeysymToKeycode(display, XStringToKeysym(argv[2])),
                             XKeysymToKeycode(display, XStringToKeysym(argv[3]))};
    const int presses = argc > 4 ? std::atoi(argv[4]) : 40;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    std::vector<double> latencies;
    auto grabber = std::make_unique<Grabber>(display, window, attributes.width, attributes.height);
    int unchanged = 0;
    for (int i = 0; i < presses; ++i) {
        const KeyCode key = keys[i % 2];
        // The picture is taken before the key is sent, so a change can be put down to this press.
        const std::vector<char> before = grabber->grab();
        const auto sent = Clock::now();
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XFlush(display);
        bool changed = false;
        // Polls every 250 µs for at most one second; a press that times out is counted as
        // unchanged and its time is discarded.
        while (Clock::now() - sent < std::chrono::seconds(1)) {
            if (grabber->differs(before)) {
                changed = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        // The key is released only after the change or the timeout, so the release cannot be what
        // changed the picture.
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XSync(display, False);
        if (changed)
            latencies.push_back(ms);
        else
            ++unchanged;
        std::this_thread::sleep_for(std::chrono::milliseconds(120));  // let the picture settle
    }
    // The grabber's destructor still uses the display, so it must go before XCloseDisplay.
    grabber.reset();
    XCloseDisplay(display);
    if (latencies.empty()) {
        std::printf("key-to-screen latency: no press changed the picture (%d presses)\n", presses);
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    // For an even count this takes the upper middle: with 4 latencies, index 2.
    const double median = latencies[latencies.size() / 2];
    double sum = 0;
    for (double l : latencies)
        sum += l;
    std::printf("key-to-screen latency: median %.1f ms, mean %.1f ms, min %.1f ms, max %.1f ms over %zu presses",
                median, sum / double(latencies.size()), latencies.front(), latencies.back(), latencies.size());
    if (unchanged)
        std::printf(" (%d presses changed nothing)", unchanged);
    std::printf("\n");
    return 0;
}
