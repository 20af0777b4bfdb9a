// vorbix [FILE]: the tracker on the desktop, opening FILE after start-up.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/dos_directory.h"
#include "platform/dos_names.h"
#include "platform/sdl/sdl_host.h"
#include "shell/recovery_copy.h"
#include "shell/tracker.h"

namespace {

namespace fs = std::filesystem;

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

// Where the tracker starts and what it opens: a DOS name in that folder, or
// an empty one for a file that cannot be opened.
struct StartPlace {
    fs::path folder;
    std::optional<std::string> dosName;
};

StartPlace startPlaceFor(const std::string& argument) {
    std::error_code error;
    const fs::path path = fs::absolute(argument, error);
    if (error)
        return {fs::current_path(error), std::string()};
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return {path, std::nullopt};
    StartPlace place{path.parent_path(), std::string()};
    if (!fs::is_directory(place.folder, error))
        place.folder = fs::current_path(error);
    // Only a regular file is handed over: opening a pipe or a device could block.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return place;
    // A fresh memory of names gives the names DOS gives when the program starts.
    vx::ShortNameMemory memory;
    if (const auto names = vx::readDirectoryNames(memory, place.folder)) {
        for (const vx::DirectoryName& name : *names)
            if (name.host == path.filename().string())
                place.dosName = name.dos;
    }
    return place;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> file;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("vorbix %s\n", VX_VERSION);
            return 0;
        }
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
        StartPlace place = startPlaceFor(*file);
        config.machine.dos.startDirectory = place.folder;
        startFile = place.dosName;
    }
    vx::SdlHost host(config);
    if (!host.open())
        return 1;
    if (!startFile)
        return host.run(vx::runVorbix);
    return host.run([&startFile](vx::Machine& machine) { return vx::runVorbixOpening(machine, *startFile); });
}
