// Writes a few modules as fuzzing seeds: plain and packed, small and large.
#include <cstdio>
#include <cstring>
#include <string>

#include "files/module_format.h"
#include "modules/guarded_song.h"

// Takes only the output folder; any other argument count returns 2 and writes nothing.
int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    using namespace vx;
    int written = 0;
    // Highest patterns 0, 1, 5 and 63 make songs of 1, 2, 6 and 64 patterns, played in order.
    for (int highest : {0, 1, 5, 63}) {
        test::GuardedSong holder;
        Song& song = holder.song;
        song.songLength = uint8_t(highest + 1);
        for (int p = 0; p <= highest; ++p) {
            song.orderTable[p] = uint8_t(p);
            // Events start at row p % 3 and repeat every 3 + 4p rows, so pattern 0 fills every
            // third row and pattern 1 fills every seventh row from row 1.
            for (int row = p % 3; row < kRowsPerPattern; row += 3 + p * 4)
                song.setEvent(p, row, (row + p) % kTrackCount,
                              Event{uint8_t(1 + row % 12), uint8_t(row % 8), uint8_t(1 + row % 26), uint8_t(row % 10),
                                    uint8_t(row)});
        }
        if (highest == 1)
            std::memcpy(song.pattern(1), song.pattern(0), kPatternBytes);  // equal tracks
        for (const ModuleVariant variant : {ModuleVariant::plain, ModuleVariant::packed}) {
            const ModuleImage image = writeModule(song, variant);
            // Each song is written plain and packed, giving seed-0 to seed-7; a file that cannot
            // be opened is skipped.
            const std::string name = std::string(argv[1]) + "/seed-" + std::to_string(written++) + ".vxm";
            if (std::FILE* out = std::fopen(name.c_str(), "wb")) {
                std::fwrite(image.bytes.data(), 1, image.bytes.size(), out);
                std::fclose(out);
            }
        }
    }
    return 0;
}
