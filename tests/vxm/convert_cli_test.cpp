// `vxm convert`: songs of every format the tracker loads written as modules.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/module_format.h"
#include "files/song_import.h"
#include "support/test_paths.h"
#include "support/tracker_rig.h"
#include "vxm/cli_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

const fs::path kSongs = test::sharedTestdata("songs");

// Reads a whole file as bytes. A file that cannot be opened gives an empty vector, which then
// fails the comparisons.
std::vector<uint8_t> slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is closed at the end of the statement and the file is complete
// before vxm reads it.
void spit(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct OwnSong {
    OwnSong() {
        // The song is attached to this object's own PatternMemory first; clearing and the
        // instrument reset then follow in that order.
        memory.attachTo(song);
        clearSongData(song);
        resetInstruments(song);
    }
    Song song{};
    PatternMemory memory;
};

// Everything of a song that a module stores.
void expectSameSong(const Song& a, const Song& b) {
    // Name and author are compared over all kTextBytes, so bytes after a terminating zero count
    // too. Patterns are compared one at a time so that a failure names the pattern.
    EXPECT_EQ(std::memcmp(a.name, b.name, kTextBytes), 0);
    EXPECT_EQ(std::memcmp(a.author, b.author, kTextBytes), 0);
    EXPECT_EQ(std::memcmp(a.instruments, b.instruments, sizeof a.instruments), 0);
    EXPECT_EQ(a.songLength, b.songLength);
    EXPECT_EQ(std::memcmp(a.orderTable, b.orderTable, kOrderTableSize), 0);
    for (int p = 0; p < kPatternCount; ++p)
        EXPECT_EQ(std::memcmp(a.pattern(p), b.pattern(p), kPatternBytes), 0) << "pattern " << p;
}

TEST(VxmConvert, ModulesReadBackAsTheSongTheTrackerImports) {
    VX_REQUIRE_TESTDATA(kSongs);
    test::TempFolder out;
    for (const char* file : {"rad/shiru - things1.rad", "sa2/hydra - rainbow.sa2", "hsc/ROCKY.HSC"}) {
        for (const char* variant : {"", " --packed"}) {
            SCOPED_TRACE(std::string(file) + variant);
            const fs::path module = out.path() / "out.vxm";
            // The output is removed before each variant, because convert refuses an existing
            // output without --force.
            fs::remove(module);
            const CliRun run = vxm("convert " + quoted(kSongs / file) + " -o " + quoted(module) + variant);
            ASSERT_EQ(run.exitCode, 0) << run.output;

            OwnSong imported;
            const std::vector<uint8_t> original = slurp(kSongs / file);
            // The HSC song is handed to the importer under the name Rocky.hsc and every other song
            // under "song", alongside the file's bytes.
            ASSERT_TRUE(importSongFile(fs::path(file).filename().string() == "ROCKY.HSC" ? "Rocky.hsc" : "song",
                                       original, imported.song)
                            .imported());
            OwnSong read;
            const std::vector<uint8_t> written = slurp(module);
            const ModuleReadResult result = readModule(written, read.song);
            ASSERT_EQ(result.status, ModuleReadStatus::loaded);
            EXPECT_EQ(result.repairs, 0);
            // A packed module is expected only when --packed was given and vxm did not report
            // falling back to plain. *variant is false for the empty plain variant.
            const bool packable = run.output.find("written plain") == std::string::npos;
            EXPECT_EQ(result.version, *variant && packable ? kPackedModuleVersion : kPlainModuleVersion) << run.output;
            expectSameSong(imported.song, read.song);
        }
    }
}

TEST(VxmConvert, AModuleConvertsBackAndForthByteForByte) {
    OwnSong own;
    std::strcpy(own.song.name, "Round trip");
    own.song.songLength = 3;
    own.song.orderTable[1] = 2;
    // Every third row of pattern 2 gets an event, spread over the tracks by row % kTrackCount.
    // Order entry 1 names pattern 2.
    for (int row = 0; row < kRowsPerPattern; row += 3)
        own.song.setEvent(2, row, row % kTrackCount, Event{uint8_t(1 + row % 12), 3, 2, 4, uint8_t(row)});
    test::TempFolder folder;
    const std::vector<uint8_t> plain = writeModule(own.song, ModuleVariant::plain).bytes;
    spit(folder.path() / "song.vxm", plain);

    // Plain to packed must match the packed writer byte for byte. Packed back to plain must then
    // give the first file exactly.
    ASSERT_EQ(vxm("convert " + quoted(folder.path() / "song.vxm") + " -o " + quoted(folder.path() / "packed.vxm") +
                  " --packed")
                  .exitCode,
              0);
    EXPECT_EQ(slurp(folder.path() / "packed.vxm"), writeModule(own.song, ModuleVariant::packed).bytes);
    ASSERT_EQ(
        vxm("convert " + quoted(folder.path() / "packed.vxm") + " -o " + quoted(folder.path() / "plain.vxm")).exitCode,
        0);
    EXPECT_EQ(slurp(folder.path() / "plain.vxm"), plain);
}

TEST(VxmConvert, ManySongsIntoAFolderUnderTheirOwnNames) {
    VX_REQUIRE_TESTDATA(kSongs);
    test::TempFolder folder;
    const fs::path into = folder.path() / "modules";
    fs::create_directory(into);
    const fs::path refused = kSongs / "rad/everdark.rad";  // version 21h
    // The refused song sits between the other two, so the test shows that conversion goes on after
    // a refusal and still ends with exit code 1.
    const CliRun run = vxm("convert " + quoted(kSongs / "hsc/ROCKY.HSC") + " " + quoted(refused) + " " +
                           quoted(kSongs / "rad/shiru - things1.rad") + " -d " + quoted(into));
    EXPECT_EQ(run.exitCode, 1) << "one song was refused\n" << run.output;
    EXPECT_NE(run.output.find("everdark.rad: Unknown RAD-Module-Version!?"), std::string::npos) << run.output;
    // A DOS name stays one, in lower case; another name keeps its own form.
    EXPECT_TRUE(fs::exists(into / "rocky.vxm")) << run.output;
    EXPECT_TRUE(fs::exists(into / "shiru - things1.vxm")) << run.output;
    EXPECT_FALSE(fs::exists(into / "everdark.vxm"));
    // Counting entries catches any extra file, such as a leftover temporary or partial output for
    // the refused song.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(into))
        ++files;
    EXPECT_EQ(files, 2u) << "no temporary file is left behind";
}

TEST(VxmConvert, NeverOverwritesWithoutForce) {
    OwnSong own;
    test::TempFolder folder;
    spit(folder.path() / "song.vxm", writeModule(own.song, ModuleVariant::plain).bytes);
    const std::vector<uint8_t> mine = {'m', 'i', 'n', 'e'};
    spit(folder.path() / "taken.vxm", mine);

    const std::string args =
        "convert " + quoted(folder.path() / "song.vxm") + " -o " + quoted(folder.path() / "taken.vxm");
    // Without --force the exit code is 1, the message names the option and the old bytes stay.
    // With --force the plain module replaces them.
    const CliRun refused = vxm(args);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("--force"), std::string::npos) << refused.output;
    EXPECT_EQ(slurp(folder.path() / "taken.vxm"), mine);

    EXPECT_EQ(vxm(args + " --force").exitCode, 0);
    EXPECT_EQ(slurp(folder.path() / "taken.vxm"), writeModule(own.song, ModuleVariant::plain).bytes);
}

TEST(VxmConvert, PackedWhereItCanPlainWhereNotAndSaysSo) {
    OwnSong own;
    own.song.setEvent(0, 5, 1, Event{1, 2, 1, 7, 0x90});  // a parameter a packed module cannot hold
    test::TempFolder folder;
    spit(folder.path() / "wide.vxm", writeModule(own.song, ModuleVariant::plain).bytes);
    const CliRun run =
        vxm("convert " + quoted(folder.path() / "wide.vxm") + " -o " + quoted(folder.path() / "out.vxm") + " --packed");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Exit code 0 even though --packed could not be honoured. The output names the fallback, and
    // the file holds exactly the plain writer's bytes.
    EXPECT_NE(run.output.find("written plain"), std::string::npos) << run.output;
    EXPECT_EQ(slurp(folder.path() / "out.vxm"), writeModule(own.song, ModuleVariant::plain).bytes);
}

TEST(VxmConvert, UsageErrors) {
    test::TempFolder folder;
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"convert a.rad b.rad -o out.vxm", "-o takes one IN"},
        {"convert a.rad", "either -o OUT.vxm or -d DIR"},
        {"convert a.rad -o x.vxm -d " + quoted(folder.path()), "either -o OUT.vxm or -d DIR"},
        {"convert -o x.vxm", "at least one IN"},
        {"convert a.rad -d " + quoted(folder.path() / "none"), "is not a directory"},
        {"convert a.rad -o x.vxm --loud", "unknown option"},
    };
    // Usage errors must exit with 2, unlike the refused conversions above, which exit with 1. Only
    // part of each message is matched, so the wording around it may change.
    for (const Case& c : cases) {
        const CliRun run = vxm(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    }
}

}  // namespace
}  // namespace vx
