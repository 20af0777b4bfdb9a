// `vxm render` and `vxm info` on a module, run as a user runs them.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "files/module_format.h"
#include "support/tracker_rig.h"
#include "vxm/cli_support.h"

namespace vx {
namespace {

// Writes a small packed module to a folder, and the tests run vxm on it as a user would. The song
// has one instrument, filled with 11 register bytes, and eight notes in pattern 0. The tests check
// a timed, faded and resampled render, the register log of one pass, the info text, and the exit
// status for bad input.
std::filesystem::path writeSong(const std::filesystem::path& folder) {
    Song song{};
    PatternMemory memory;
    memory.attachTo(song);
    clearSongData(song);
    resetInstruments(song);
    std::strcpy(song.name, "Test tune");
    const uint8_t regs[11] = {0x01, 0x10, 0xF2, 0x74, 0x00, 0x01, 0x00, 0xF2, 0x54, 0x00, 0x06};
    std::copy(regs, regs + 11, song.instrument(3).registers);
    // Puts a note on every eighth row of track 0, from row 0 to row 56; row / 8 makes the notes 1
    // through 8.
    for (int row = 0; row < 64; row += 8)
        song.setEvent(0, row, 0, Event{static_cast<uint8_t>(1 + row / 8), 4, 3, 0, 0});
    const auto bytes = writeModule(song, ModuleVariant::packed).bytes;
    const auto path = folder / "tune.vxm";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(VxmSong, RendersAFixedLengthWithAFadeAndResampled) {
    test::TempFolder folder;
    const auto song = writeSong(folder.path());
    const auto wav = folder.path() / "tune.wav";
    const CliRun run = vxm("render " + song.string() + " " + wav.string() + " --seconds 2 --fade 1 --rate 48000");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int rate = 0;
    const auto audio = readAudio(wav, &rate);
    EXPECT_EQ(rate, 48000);
    // Two seconds at 48000 Hz are 96000 samples; 50 samples of slack allow for resampling.
    EXPECT_NEAR(double(audio.size()), 96000, 50);
    int peakEarly = 0;
    for (size_t i = 0; i < audio.size() / 2; ++i)
        peakEarly = std::max(peakEarly, std::abs(int(audio[i])));
    EXPECT_GT(peakEarly, 500) << "the song sounds";
    int peakLast = 0;
    // The last 480 samples are the final 10 ms at 48000 Hz. After the one-second fade they must be
    // below a twentieth of the loudest sample in the first half.
    for (size_t i = audio.size() - 480; i < audio.size(); ++i)
        peakLast = std::max(peakLast, std::abs(int(audio[i])));
    EXPECT_LT(peakLast, peakEarly / 20) << "faded out at the end";
}

TEST(VxmSong, WritesTheRegisterLogOfAPass) {
    test::TempFolder folder;
    const auto song = writeSong(folder.path());
    const auto log = folder.path() / "tune.log";
    const CliRun run = vxm("render " + song.string() + " " + log.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(log);
    std::string first;
    std::getline(in, first);
    // The log starts with the first write at sample 0, register 02, value 01.
    EXPECT_EQ(first, "0 02 01") << "from the first write on: the chip detection";
}

TEST(VxmSong, InfoDescribesTheSong) {
    test::TempFolder folder;
    const auto song = writeSong(folder.path());
    const CliRun run = vxm("info " + song.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Test tune"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("packed"), std::string::npos);
    EXPECT_NE(run.output.find("  C  unnamed"), std::string::npos) << run.output;
    // 64 rows at speed 6 and 50 Hz: 7.68 s, plus the first tick's wait.
    EXPECT_NE(run.output.find("duration:    0:07."), std::string::npos) << run.output;
}

TEST(VxmSong, ErrorsAreReportedNotCrashed) {
    test::TempFolder folder;
    const auto junk = folder.path() / "junk.vxm";
    std::ofstream(junk) << "not a module";
    EXPECT_EQ(vxm("render " + junk.string() + " " + (folder.path() / "x.wav").string()).exitCode, 1);
    EXPECT_EQ(vxm("info " + (folder.path() / "missing.vxm").string()).exitCode, 1);
    // A --loops of 0 is a command-line error, so the status is 2 rather than the 1 that rendering
    // the junk file gives.
    EXPECT_EQ(vxm("render " + junk.string() + " x.wav --loops 0").exitCode, 2);
}

}  // namespace
}  // namespace vx
