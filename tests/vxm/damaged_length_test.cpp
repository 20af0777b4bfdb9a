// `vxm render` stays bounded on register logs and VGM files whose lengths or
// time stamps are damaged, and --seconds/--fade work for every input.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/register_log.h"
#include "platform/vgm.h"
#include "support/tracker_rig.h"
#include "vxm/cli_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kHour = uint64_t{3600} * 49716;

// A short tone, written at the given samples.
RegisterLog toneAt(std::vector<uint64_t> samples, uint64_t end) {
    RegisterLog log;
    const uint8_t setup[][2] = {{0x20, 0x01}, {0x23, 0x01}, {0x40, 0x10}, {0x43, 0x00}, {0x60, 0xF0},
                                {0x63, 0xF0}, {0x80, 0x77}, {0x83, 0x77}, {0xA0, 0x98}};
    for (uint64_t at : samples) {
        for (const auto& w : setup)
            log.events.push_back(RegisterEvent::write(at, w[0], w[1]));
        log.events.push_back(RegisterEvent::write(at, 0xB0, 0x31));
    }
    log.endSample = end;
    return log;
}

void writeVgmBytes(const fs::path& path, std::vector<uint8_t> bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Case {
    const char* what;
    std::string input;
    std::string output;
    std::string options;
    int exitCode;
    std::string message;  // in the output
};

TEST(VxmDamagedLength, FarLengthsAreRefusedNamedAndSecondsOverrideThem) {
    test::TempFolder folder;
    const fs::path dir = folder.path();
    // A damaged "end" line: 20 hours after the last write.
    writeRegisterLog((dir / "far_end.log").string(), toneAt({0}, 20 * kHour));
    // A damaged time stamp: a write at 50 hours.
    writeRegisterLog((dir / "far_write.log").string(), toneAt({0, 50 * kHour}, 50 * kHour + 100));
    // A VGM whose sample count in the header is damaged (near 2^32 at 44.1 kHz: 27 hours).
    std::vector<uint8_t> vgm = encodeVgm(toneAt({0}, 49716));
    vgm[0x18] = vgm[0x19] = vgm[0x1A] = 0xFF;
    vgm[0x1B] = 0xF0;
    writeVgmBytes(dir / "far_total.vgm", vgm);
    // Writes every 59 minutes for 30 hours: no silence is too long, but the
    // whole does not fit a VGM file (27 hours) or a WAV file (12 hours).
    std::vector<uint64_t> steps;
    for (uint64_t i = 0; i <= 30; ++i)
        steps.push_back(i * (kHour - 49716 * 60));
    writeRegisterLog((dir / "long.log").string(), toneAt(steps, steps.back() + 49716));
    // A log and a VGM of a second, to take a fade and a length.
    writeRegisterLog((dir / "short.log").string(), toneAt({0}, 49716));
    writeVgmBytes(dir / "short.vgm", encodeVgm(toneAt({0}, 49716)));

    const auto in = [&](const char* name) { return (dir / name).string(); };
    const Case cases[] = {
        {"a far end line", in("far_end.log"), "o.wav", "", 1, "the declared length of 3579552000 samples (20:00:00.0)"},
        {"the same into a VGM", in("far_end.log"), "o.vgm", "", 1, "more than an hour beyond the last write"},
        {"a far time stamp", in("far_write.log"), "o.wav", "", 1, "a write at sample 8948880000 (50:00:00.0)"},
        {"a far VGM sample count", in("far_total.vgm"), "o.flac", "", 1, "declared length"},
        {"--seconds chooses instead", in("far_end.log"), "o.wav", "--seconds 2 --fade 1", 0, ""},
        {"--seconds for a VGM", in("far_total.vgm"), "o.wav", "--seconds 2", 0, ""},
        {"too long for a VGM file", in("long.log"), "o.vgm", "", 1, "does not fit a VGM file"},
        {"too long for a WAV file", in("long.log"), "o.wav", "", 1, "write .flac instead"},
        {"a fade on a log", in("short.log"), "faded.wav", "--fade 0.5", 0, ""},
        {"a length on a VGM", in("short.vgm"), "lengthened.log", "--seconds 3", 0, ""},
        {"--loops is for songs", in("short.log"), "o.wav", "--loops 2", 2, "--loops applies to songs"},
        {"--fade is for audio", in("short.log"), "o.log", "--fade 1", 2, "--fade applies only to .wav and .flac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / c.output);
        const CliRun run = vxm("render " + c.input + " " + (dir / c.output).string() + " " + c.options);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("bad_alloc"), std::string::npos) << run.output;
        if (c.exitCode != 0) {
            EXPECT_FALSE(fs::exists(dir / c.output)) << "nothing written";
        }
    }

    // What the lengths made.
    int rate = 0;
    EXPECT_EQ(readAudio(dir / "faded.wav", &rate).size(), 49716u) << "a fade keeps the length";
    EXPECT_EQ(readRegisterLog((dir / "lengthened.log").string()).endSample, 3u * 49716)
        << "a VGM lengthened with silence";
}

TEST(VxmDamagedLength, SecondsCutsALogAndItsWrites) {
    test::TempFolder folder;
    writeRegisterLog((folder.path() / "two.log").string(), toneAt({0, 3 * 49716}, 4 * 49716));
    const CliRun run = vxm("render " + (folder.path() / "two.log").string() + " " +
                           (folder.path() / "cut.log").string() + " --seconds 2");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const RegisterLog cut = readRegisterLog((folder.path() / "cut.log").string());
    EXPECT_EQ(cut.endSample, 2u * 49716);
    EXPECT_EQ(cut.events, toneAt({0}, 0).events) << "the writes after two seconds are gone";
}

}  // namespace
}  // namespace vx
