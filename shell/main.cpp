// vorbix [FILE]: the tracker on the desktop, opening FILE after start-up.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/sdl/sdl_host.h"
#include "shell/recovery_copy.h"
#include "shell/start_place.h"
#include "shell/tracker.h"

namespace {

// Printed to stdout for --help and to stderr after an argument error.
constexpr const char* kUsage =
    "usage: vorbix [FILE]\n"
    "\n"
    "The Vorbix tracker. FILE, a song (.vxm module, RAD, SAdT or HSC song) or an\n"
    "instrument file, is opened after start-up as a click on it in the file list\n"
    "would open it: the browser shows its folder and the Filename: field its name.\n"
    "A folder given as FILE is the one the browser starts in.\n"
    "\n"
    "  --help     print this and exit\n"
    "  --version  print the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> file;
    // Arguments are taken in order, so whichever of --help, --version, an unknown option or a
    // second FILE comes first decides the exit.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("vorbix %s\n", VX_VERSION);
            return 0;
        }
        // A lone "-" is not an option; it is taken as FILE.
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "vorbix: unknown option '%s'\n\n%s", argv[i], kUsage);
            return 2;
        }
        if (file) {
            std::fprintf(stderr, "vorbix: one FILE at most\n\n%s", kUsage);
            return 2;
        }
        file = argv[i];
    }

    vx::SdlHostConfig config{.title = "vorbix", .machine = {}};
    // Drive F: is the folder of the recovery copies.
    if (const auto state = vx::hostStateFolder("vorbix"); !state.empty())
        config.machine.dos.drives[vx::kRecoveryDrive] = vx::Drive::folder(state);
    std::optional<std::string> startFile;
    if (file) {
        // The folder becomes the DOS start directory and the DOS name is what is opened after
        // start-up.
        vx::StartPlace place = vx::startPlaceFor(*file);
        config.machine.dos.startDirectory = place.folder;
        startFile = place.dosName;
    }
    vx::SdlHost host(config);
    // Exit status 1 when the host cannot open.
    if (!host.open())
        return 1;
    if (!startFile)
        return host.run(vx::runVorbix);
    // The lambda holds startFile by reference, which lives until main returns after run.
    return host.run([&startFile](vx::Machine& machine) { return vx::runVorbixOpening(machine, *startFile); });
}
