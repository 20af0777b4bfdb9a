#include "shell/tracker.h"

#include "platform/program_exit.h"
#include "shell/main_loop.h"
#include "shell/startup.h"

namespace vx {

int Tracker::run() {
    try {
        startUp(*this);
        for (;;)
            mainLoopPass(*this);
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
}

int runVorbix(Machine& machine) {
    Tracker tracker(machine);
    return tracker.run();
}

}  // namespace vx
