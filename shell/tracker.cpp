/*
 * Runs the whole program: start-up, opening the optional start file, then main-loop passes until a
 * ProgramExit is thrown, whose code becomes the return value.
 */
#include "shell/tracker.h"

#include "files/file_commands.h"
#include "platform/program_exit.h"
#include "shell/main_loop.h"
#include "shell/startup.h"

namespace vx {

int Tracker::run(const std::optional<std::string>& startFile) {
    try {
        startUp(*this);
        if (startFile)
            openFileAtStart(*this, *startFile);
        // The loop has no exit of its own; only a thrown ProgramExit ends it.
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

int runVorbixOpening(Machine& machine, const std::string& startFileDosName) {
    Tracker tracker(machine);
    return tracker.run(startFileDosName);
}

}  // namespace vx
