// The tracker on the desktop host, exactly as the real program runs, that
// prints at its end the pattern number at order position 0: a script holds
// "pattern number up" down and counts how often it ran.
#include <cstdio>
#include <memory>

#include "platform/program_exit.h"
#include "platform/sdl/sdl_host.h"
#include "shell/tracker.h"

int main() {
    vx::SdlHost host({.title = "vorbix", .machine = {}});
    if (!host.open())
        return 1;
    int pattern = -1;
    const int code = host.run([&](vx::Machine& pc) {
        auto tracker = std::make_unique<vx::Tracker>(pc);
        try {
            const int exitCode = tracker->run();
            pattern = tracker->song.orderTable[0];
            return exitCode;
        } catch (const vx::ProgramExit&) {
            pattern = tracker->song.orderTable[0];
            throw;
        }
    });
    std::printf("pattern at order position 0: %d\n", pattern);
    return code;
}
