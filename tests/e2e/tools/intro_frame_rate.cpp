// The intro's own loop on the desktop host, counted: how many frames its
// retrace-paced loop ran in a stretch of wall-clock time, against the VGA's
// frame rate, and how many of them the window showed. Then it closes the
// window (which the intro takes as Escape) and the intro fades out and ends.
// Usage: intro_frame_rate [SECONDS]
#include <cstdio>
#include <cstdlib>

#include "intro/intro.h"
#include "platform/sdl/sdl_host.h"

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    vx::SdlHost host({.title = "intro", .machine = {}, .sound = false});
    if (!host.open())
        return 1;
    uint64_t frames = 0, presentedAtStart = 0, presented = 0;
    double measured = 0, vgaHz = 0;
    const int code = host.run([&](vx::Machine& pc) {
        vx::intro::IntroState state;
        vx::intro::startIntro(pc, state);
        uint64_t start = 0;
        bool closing = false;
        while (vx::intro::introFrame(pc, state)) {
            const uint64_t now = pc.clock().nowNs();
            if (frames == 0) {
                start = now;
                vgaHz = pc.vga.frameRateHz();
                presentedAtStart = host.framesPresented();
            }
            if (!closing)
                ++frames;
            if (!closing && double(now - start) >= seconds * 1e9) {
                measured = double(now - start) / 1e9;
                presented = host.framesPresented() - presentedAtStart;
                pc.requestClose();
                closing = true;
            }
        }
        return 0;
    });
    // The first counted frame starts the clock, so frames - 1 intervals.
    std::printf("intro: %llu frames in %.2f s = %.2f frames/s (the VGA's rate: %.2f Hz); the window showed %llu\n",
                static_cast<unsigned long long>(frames - 1), measured, double(frames - 1) / measured, vgaHz,
                static_cast<unsigned long long>(presented));
    return code;
}
