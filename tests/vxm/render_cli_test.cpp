// `vxm render` run as a program, the way a user runs it.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_paths.h"
#include "vxm/cli_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Runs the built vxm program through vxm() and checks the files it writes, its exit status and its
// messages. The VxmRender fixture refuses to start until the vxm binary exists in VX_BINARY_DIR,
// gives each test a scratch folder and removes it afterwards. Tests that read probe logs and
// reference renders from the shared opl2 testdata first call VX_REQUIRE_TESTDATA on that folder.
// slurp reads a whole file in binary mode, so that two files can be compared byte for byte.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class VxmRender : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(fs::path(VX_BINARY_DIR) / "vxm")) << "build the vxm target first";
        // The process id in the folder name keeps two test runs from writing into the same scratch
        // folder.
        dir_ = fs::temp_directory_path() / ("vxm_render_test_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    const fs::path probes_ = test::sharedTestdata("opl2");
};

TEST_F(VxmRender, ProbeLogRendersToTheDiesOutput) {
    VX_REQUIRE_TESTDATA(probes_);
    const fs::path wav = dir_ / "fb7.wav";
    const CliRun run = vxm("render " + (probes_ / "fb7.log").string() + " " + wav.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int rate = 0, dieRate = 0;
    const auto ours = readAudio(wav, &rate);
    const auto die = readAudio(probes_ / "fb7.die.flac", &dieRate);
    EXPECT_EQ(rate, 49716);
    ASSERT_EQ(ours.size(), die.size());
    // The two renders may start a few samples apart. The lag is the offset between the first
    // nonzero sample of each: if ours first sounds at 10 and the reference at 12, the lag is 2 and
    // ours[i] is compared with die[i + 2].
    const auto firstOurs = std::find_if(ours.begin(), ours.end(), [](int16_t v) { return v; }) - ours.begin();
    const auto firstDie = std::find_if(die.begin(), die.end(), [](int16_t v) { return v; }) - die.begin();
    const long lag = long(firstDie - firstOurs);
    ASSERT_LE(std::abs(lag), 4);
    size_t mismatches = 0;
    // With a positive lag the loop stops lag samples early, so i + lag stays inside die. With a
    // negative lag the first indices, where i + lag would be below zero, are skipped.
    for (size_t i = 0; i + size_t(std::max(lag, 0L)) < ours.size(); ++i)
        if (long(i) + lag >= 0 && ours[i] != die[size_t(long(i) + lag)])
            ++mismatches;
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(VxmRender, ResamplesToTheRequestedRate) {
    VX_REQUIRE_TESTDATA(probes_);
    for (const int target : {44100, 48000}) {
        const fs::path flac = dir_ / ("out" + std::to_string(target) + ".flac");
        const CliRun run = vxm("render " + (probes_ / "freq440.log").string() + " " + flac.string() + " --rate " +
                               std::to_string(target));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        int rate = 0;
        const auto samples = readAudio(flac, &rate);
        EXPECT_EQ(rate, target);
        // 149148 chip samples at 49716 Hz are three seconds; at 44100 Hz that is 132300 samples,
        // with two samples of slack for resampling.
        const double expected = 149148.0 * target / 49716.0;  // three seconds
        EXPECT_NEAR(double(samples.size()), expected, 2.0);
        // Still a loud tone at the end, not silence or garbage.
        const auto peak = *std::max_element(samples.end() - 1000, samples.end());
        EXPECT_GT(peak, 3500);
        EXPECT_LT(peak, 4200);
    }
}

TEST_F(VxmRender, LogOutputRoundTripsByteForByte) {
    VX_REQUIRE_TESTDATA(probes_);
    const fs::path out = dir_ / "copy.log";
    const CliRun run = vxm("render " + (probes_ / "status_timers.log").string() + " " + out.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Rendering a log into a log must reproduce the input text exactly.
    EXPECT_EQ(slurp(out), slurp(probes_ / "status_timers.log"));
}

TEST_F(VxmRender, VgmOutputRendersLikeTheLog) {
    VX_REQUIRE_TESTDATA(probes_);
    const fs::path vgm = dir_ / "song.vgm";
    ASSERT_EQ(vxm("render " + (probes_ / "additive.log").string() + " " + vgm.string()).exitCode, 0);
    const fs::path fromVgm = dir_ / "from_vgm.wav";
    const fs::path fromLog = dir_ / "from_log.wav";
    ASSERT_EQ(vxm("render " + vgm.string() + " " + fromVgm.string()).exitCode, 0);
    ASSERT_EQ(vxm("render " + (probes_ / "additive.log").string() + " " + fromLog.string()).exitCode, 0);
    int rate = 0;
    const auto a = readAudio(fromVgm, &rate);
    const auto b = readAudio(fromLog, &rate);
    // 44.1 kHz VGM timing moves the key-on by at most one chip sample.
    ASSERT_NEAR(double(a.size()), double(b.size()), 1.0);
    // Tries lags of -1, 0 and 1 and keeps the fewest mismatches. Indices start at 2 and stop 2
    // short of the shorter render, so b[i + lag] is always in range.
    size_t bestMismatches = a.size();
    for (int lag = -1; lag <= 1; ++lag) {
        size_t m = 0;
        for (size_t i = 2; i + 2 < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[size_t(long(i) + lag)])
                ++m;
        bestMismatches = std::min(bestMismatches, m);
    }
    EXPECT_EQ(bestMismatches, 0u);
}

TEST_F(VxmRender, BadInputGivesAMessageAndNonzeroExit) {
    const fs::path broken = dir_ / "broken.log";
    std::ofstream(broken) << "0 01 20\n5 zz 00\nend 10\n";
    const fs::path fakeVgm = dir_ / "fake.vgm";
    std::ofstream(fakeVgm) << "not a vgm at all";
    struct Case {
        std::string args;
        int exitCode;
        std::string message;
    };
    // Failures to read or write give exit status 1, and errors in the command line give 2. An
    // empty message matches any output, so the last-but-one case checks only the status.
    const Case cases[] = {
        {"render " + (dir_ / "missing.log").string() + " " + (dir_ / "o.wav").string(), 1, "cannot open"},
        {"render " + broken.string() + " " + (dir_ / "o.wav").string(), 1, "line 2"},
        {"render " + fakeVgm.string() + " " + (dir_ / "o.wav").string(), 1, "not a VGM"},
        {"render " + broken.string() + " " + (dir_ / "o.mp3").string(), 2, "output's type"},
        {"render " + broken.string(), 2, "expected INPUT and OUTPUT"},
        {"render in.log out.wav --rate 22050", 2, "--rate must be 44100 or 48000"},
        {"render in.vgz out.wav", 2, ".vgz"},
        {"render " + broken.string() + " " + (dir_ / "no" / "such" / "dir.wav").string(), 1, ""},
        {"frobnicate", 2, "unknown verb"},
    };
    for (const Case& c : cases) {
        const CliRun run = vxm(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    }
}

TEST_F(VxmRender, HelpDescribesTheVerb) {
    const CliRun run = vxm("render --help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("usage: vxm render INPUT OUTPUT"), std::string::npos);
    // The top-level help has to list the render verb as well.
    EXPECT_NE(vxm("--help").output.find("render"), std::string::npos);
}

}  // namespace
}  // namespace vx
