// vxm: the Vorbix command-line tool, a dispatcher over verbs.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/vxm_verbs.h"

namespace {

// To add a verb: write tools/NAME_command.cpp, declare it in vxm_verbs.h, list it here.
constexpr vx::tools::Verb kVerbs[] = {
    {"render", "render a song (module, RAD, SAdT, HSC), register log or VGM file to WAV, FLAC, a register log or VGM",
     vx::tools::runRender},
    {"info", "describe a song: its format, name, author, length, patterns, instruments, duration", vx::tools::runInfo},
    {"convert", "write songs (modules, RAD, SAdT, HSC) as Vorbix modules, plain or packed", vx::tools::runConvert},
};

// Lists every verb in kVerbs, in table order, with the name padded to 10 columns.
void printUsage(std::FILE* to) {
    std::fprintf(to, "usage: vxm VERB [ARGS...]\n\nverbs:\n");
    for (const auto& verb : kVerbs)
        std::fprintf(to, "  %-10s %s\n", verb.name, verb.summary);
    std::fprintf(to, "\n'vxm VERB --help' describes a verb.\n");
}

}  // namespace

// Exits with 2 when no verb is given or the verb is unknown, with 0 for help or --version, and
// otherwise with whatever the verb returns.
int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    const char* name = argv[1];
    // Only the first argument is checked here; "vxm render --help" reaches the verb, which answers
    // it itself.
    if (!std::strcmp(name, "--help") || !std::strcmp(name, "-h") || !std::strcmp(name, "help")) {
        printUsage(stdout);
        return 0;
    }
    if (!std::strcmp(name, "--version")) {
        std::printf("vxm %s\n", VX_VERSION);
        return 0;
    }
    // The verb gets only the arguments after its name.
    const std::vector<std::string> args(argv + 2, argv + argc);
    // The table is searched in order and the first verb whose name matches exactly runs.
    for (const auto& verb : kVerbs)
        if (!std::strcmp(verb.name, name))
            return verb.run(args);
    std::fprintf(stderr, "vxm: unknown verb '%s'\n\n", name);
    printUsage(stderr);
    return 2;
}
