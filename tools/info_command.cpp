// vxm info SONG: what a song the tracker loads holds, in brief.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "files/song_info.h"
#include "platform/cp437.h"
#include "tools/core/song_file.h"
#include "tools/core/song_render.h"
#include "tools/vxm_verbs.h"

namespace vx::tools {

namespace {

// Printed on stdout for help, and on stderr after a wrong argument count.
constexpr const char* kUsage =
    "usage: vxm info SONG\n"
    "\n"
    "Prints what the tracker makes of SONG (a Vorbix module, a RAD, SAdT or HSC\n"
    "song, known as the tracker knows them): the format it came from, its name,\n"
    "author, length, the patterns its pattern table plays, the instruments those\n"
    "patterns use, and how long one pass through the song lasts (see\n"
    "'vxm render --help' for what a pass is).\n";

// Song and instrument names are stored in code page 437 and converted to UTF-8 for the terminal.
std::string text(const std::string& cp437) {
    return cp437ToUtf8(cp437);
}

}  // namespace

int runInfo(const std::vector<std::string>& args) {
    // --help counts only as the sole argument. With other arguments, the count check below rejects
    // it.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "vxm info: expected one SONG\n\n%s", kUsage);
        return 2;
    }
    try {
        const SongFile file = readSongFile(args[0]);
        // The song as the tracker holds it after loading, and one pass of it.
        SongRenderer renderer(file, {1, 0}, ChipKind::Silent);
        const std::string note = endedEarlyNote(file, renderer.imported());
        if (!note.empty())
            std::fprintf(stderr, "vxm info: warning: %s\n", note.c_str());
        // The summary is taken from the song as the import left it, before any play.
        const SongInfo info = summarizeSong(renderer.song());
        std::vector<int16_t> scratch(1 << 14);
        // Rendering until render returns 0 plays exactly one pass, and position then holds that
        // pass's length in samples.
        while (renderer.render(scratch.data(), scratch.size()) > 0) {
        }
        // Converts to seconds at the chip rate. For example, 4971600 samples give 100.0 s.
        const double seconds = double(renderer.position()) / kOplSampleRate;

        std::printf("name:        %s\n", text(info.name).c_str());
        std::printf("author:      %s\n", text(info.author).c_str());
        std::printf("format:      %s\n", sourceFormatName(renderer.imported()).c_str());
        std::printf("length:      %d pattern table entries\n", info.songLength);
        std::printf("patterns:    %zu used:", info.patternsUsed.size());
        for (int p : info.patternsUsed)
            std::printf(" %d", p);
        std::printf("\ninstruments: %zu used\n", info.instrumentsUsed.size());
        for (const UsedInstrument& instrument : info.instrumentsUsed)
            std::printf("  %c  %s\n", 'A' + instrument.number - 1, text(instrument.name).c_str());
        // The duration is truncated, not rounded. For example, 125.37 s prints as 2:05.3.
        std::printf("duration:    %d:%02d.%d (one pass)\n", int(seconds) / 60, int(seconds) % 60,
                    int(seconds * 10) % 10);
        return 0;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "vxm info: out of memory\n");
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vxm info: %s\n", e.what());
        return 1;
    }
}

}  // namespace vx::tools
