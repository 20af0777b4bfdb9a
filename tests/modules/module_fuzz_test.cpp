/*
 * Feeds the module reader thousands of damaged copies of valid plain and packed modules, and
 * random bodies behind a valid signature, checking each with checkModuleInput. That check reads
 * the file into a GuardedSong, requires the song to be in range and to survive a plain and a
 * packed save unchanged, and returns a message that is empty when all holds. Fixed generator seeds
 * make every run repeatable, and the run number in a failure finds the file.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "files/module_format.h"
#include "modules/module_fixtures.h"
#include "modules/module_properties.h"

namespace vx::test {
namespace {

// Seeds: the modules of small songs, plain and packed.
std::vector<std::vector<uint8_t>> seedModules() {
    std::vector<std::vector<uint8_t>> seeds;
    for (const int patterns : {1, 2, 4}) {
        GuardedSong holder;
        fillRichSong(holder.song, uint32_t(patterns), 0x80, patterns);
        // L equals the pattern count, keeping the seed files short.
        holder.song.songLength = uint8_t(patterns);
        for (const ModuleVariant variant : {ModuleVariant::plain, ModuleVariant::packed})
            seeds.push_back(writeModule(holder.song, variant).bytes);
    }
    return seeds;
}

// One random change of the kinds that damage files: bytes flipped or set to
// values at the format's edges, header fields out of range, bytes cut,
// inserted or removed.
void mutate(std::vector<uint8_t>& file, std::mt19937& random) {
    // below(0) gives 0 instead of dividing by zero, which the insert case needs when the file is
    // exactly a header long.
    const auto below = [&](size_t limit) { return limit == 0 ? size_t(0) : size_t(random() % limit); };
    static const uint8_t kEdges[] = {0x00, 0x01, 0x3F, 0x40, 0x7F, 0x80, 0x81, 0xBF, 0xC0, 0xC1, 0xFF};
    const auto edge = [&] { return kEdges[below(sizeof kEdges)]; };
    // No case shortens the file below kHeaderBytes and every seed is longer, so the indexing in
    // cases 0 and 1 stays inside the file.
    switch (below(7)) {
        case 0:
            file[below(file.size())] ^= uint8_t(1u << below(8));
            break;
        case 1:
            file[below(file.size())] = edge();
            break;
        case 2:
            file[module_layout::kSongLength + below(2)] = edge();
            break;  // L or H
        case 3:
            // Setting the version to plain or packed makes the reader decode the body either way,
            // whatever it was written as.
            file[module_layout::kVersion] = below(2) ? 0x10 : 0x11;
            break;
        case 4:
            // Cuts to a length between the bare header and the current size.
            file.resize(module_layout::kHeaderBytes + below(file.size() - module_layout::kHeaderBytes + 1));
            break;
        case 5:
            file.insert(file.begin() + std::ptrdiff_t(module_layout::kHeaderBytes +
                                                      below(file.size() - module_layout::kHeaderBytes)),
                        edge());
            break;
        default:
            if (file.size() > module_layout::kHeaderBytes)
                file.erase(file.begin() + std::ptrdiff_t(module_layout::kHeaderBytes +
                                                         below(file.size() - module_layout::kHeaderBytes)));
            break;
    }
}

TEST(ModuleFuzz, DamagedModulesNeverLeaveTheSongAndSaveAsRead) {
    const std::vector<std::vector<uint8_t>> seeds = seedModules();
    std::mt19937 random(20261212);
    for (int run = 0; run < 4000; ++run) {
        std::vector<uint8_t> file = seeds[random() % seeds.size()];
        // One to eight changes per run, applied on top of each other.
        for (int changes = 1 + int(random() % 8); changes > 0; --changes)
            mutate(file, random);
        const std::string failure = checkModuleInput(file);
        ASSERT_EQ(failure, "") << "run " << run << ", a file of " << file.size() << " bytes";
    }
}

TEST(ModuleFuzz, GarbageOfEveryKindIsReadSafely) {
    std::mt19937 random(7);
    for (int run = 0; run < 200; ++run) {
        std::vector<uint8_t> file(1072 + random() % 6000);
        for (uint8_t& b : file)
            b = uint8_t(random());
        // The signature and a plain or packed version let the file pass identification, so the
        // random header and body are really parsed.
        std::memcpy(&file[1062], "DrAVeNToR", 9);
        file[1071] = run % 2 ? 0x10 : 0x11;
        ASSERT_EQ(checkModuleInput(file), "") << "run " << run;
    }
}

}  // namespace
}  // namespace vx::test
