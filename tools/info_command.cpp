// vxm info SONG: what a Vorbix module holds, in brief.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "files/module_format.h"
#include "files/song_info.h"
#include "platform/cp437.h"
#include "tools/core/song_render.h"
#include "tools/vxm_verbs.h"

namespace vx::tools {

namespace {

constexpr const char* kUsage =
    "usage: vxm info SONG\n"
    "\n"
    "Prints a Vorbix module's name, author, length, the patterns its pattern table\n"
    "plays, the instruments those patterns use, and how long one pass through the\n"
    "song lasts (see 'vxm render --help' for what a pass is).\n";

std::string text(const std::string& cp437) {
    return cp437ToUtf8(cp437);
}

}  // namespace

int runInfo(const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "vxm info: expected one SONG\n\n%s", kUsage);
        return 2;
    }
    try {
        const std::vector<uint8_t> file = readWholeFile(args[0]);
        Song song{};
        PatternMemory patterns;
        patterns.attachTo(song);
        const ModuleReadResult result = readModule(file, song);
        if (result.status != ModuleReadStatus::loaded)
            throw SongRenderError(result.status == ModuleReadStatus::notModule
                                      ? "not a Vorbix module"
                                      : "a Vorbix module of a version this tool does not read");
        const SongInfo info = summarizeSong(song);
        const uint64_t samples = measureSongSamples(file);
        const double seconds = double(samples) / kOplSampleRate;

        std::printf("name:        %s\n", text(info.name).c_str());
        std::printf("author:      %s\n", text(info.author).c_str());
        std::printf("format:      %s module\n", result.version == 0x11 ? "packed" : "plain");
        std::printf("length:      %d pattern table entries\n", info.songLength);
        std::printf("patterns:    %zu used:", info.patternsUsed.size());
        for (int p : info.patternsUsed)
            std::printf(" %d", p);
        std::printf("\ninstruments: %zu used\n", info.instrumentsUsed.size());
        for (const UsedInstrument& instrument : info.instrumentsUsed)
            std::printf("  %c  %s\n", 'A' + instrument.number - 1, text(instrument.name).c_str());
        std::printf("duration:    %d:%02d.%d (one pass)\n", int(seconds) / 60, int(seconds) % 60,
                    int(seconds * 10) % 10);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vxm info: %s\n", e.what());
        return 1;
    }
}

}  // namespace vx::tools
