// `vxm render` and `vxm info` on every song the tracker loads: what the tool
// plays is what the tracker plays after loading the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/keyboard.h"
#include "platform/register_log.h"
#include "shell/tracker.h"
#include "support/test_paths.h"
#include "support/tracker_rig.h"
#include "ui/ui_fixture.h"
#include "vxm/cli_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

const fs::path kSongs = test::sharedTestdata("songs");

// The writes of play from its start: everything after the last write to the
// timer control register, which the chip detection at the start of play
// writes and the replay never does. The chip reset that follows is written
// at once (its samples become 0); the first replay tick comes at the next
// timer interrupt after a wait for the screen's retrace, which the tracker
// and the offline PC meet at different times, so the ticks count from the
// first of them.
std::vector<RegisterEvent> fromStartOfPlay(const std::vector<RegisterEvent>& writes) {
    size_t start = 0;
    for (size_t i = 0; i < writes.size(); ++i)
        if (writes[i].reg == 0x04)
            start = i + 1;
    std::vector<RegisterEvent> out;
    if (start == writes.size())
        return out;
    size_t firstTick = start;
    while (firstTick < writes.size() && writes[firstTick].sample == writes[start].sample)
        ++firstTick;
    for (size_t i = start; i < writes.size(); ++i) {
        const uint64_t sample = i < firstTick ? 0 : writes[i].sample - writes[firstTick].sample;
        out.push_back(RegisterEvent::write(sample, writes[i].reg, writes[i].value));
    }
    return out;
}

// The tracker started with the file given (as `vorbix FILE` starts it), then
// right Ctrl pressed and released: the chip writes from the release on.
std::vector<RegisterEvent> trackerPlays(const fs::path& song, const std::string& dosName, double seconds,
                                        std::string* statusSeen) {
    test::TempFolder folder;
    fs::copy_file(song, folder.path() / dosName);
    HeadlessHost host(test::headlessConfig(folder.path()));
    host.start([&](Machine& machine) { return runVorbixOpening(machine, dosName); });
    host.runFor(2000);  // start-up, fade-in and the load
    for (const char* message : {"RAD-Module loaded!              ", "SAdT-Tune loaded!               ",
                                "HSC-Tune has been loaded!       ", "Module has been loaded.         "})
        if (test::statusShows(host.machine().vga, message))
            *statusSeen = message;

    host.setShiftFlags(shift::kRightCtrl);
    host.runFor(100);
    const size_t from = host.opl2Log().size();
    host.setShiftFlags(0);
    host.runFor(seconds * 1000);
    std::vector<RegisterEvent> writes;
    for (size_t i = from; i < host.opl2Log().size(); ++i) {
        const Opl2Write& w = host.opl2Log()[i];
        writes.push_back(RegisterEvent::write(w.sample, w.reg, w.value));
    }
    return writes;
}

struct SharedSong {
    const char* file;     // under the shared songs folder
    const char* dosName;  // the name it gets in the tracker's folder
    const char* status;   // what the tracker says after loading it
    const char* format;   // what `vxm info` calls it
};

const SharedSong kSharedSongs[] = {
    {"rad/shiru - things1.rad", "THINGS1.RAD", "RAD-Module loaded!              ", "RAD song (version 10h), imported"},
    {"sa2/hydra - rainbow.sa2", "RAINBOW.SA2", "SAdT-Tune loaded!               ", "SAdT song (version 9), imported"},
    {"hsc/ROCKY.HSC", "ROCKY.HSC", "HSC-Tune has been loaded!       ", "HSC song, imported"},
};

TEST(VxmEveryFormat, RendersTheRegisterStreamTheTrackerPlays) {
    VX_REQUIRE_TESTDATA(kSongs);
    constexpr double kSeconds = 8;
    test::TempFolder out;
    for (const SharedSong& c : kSharedSongs) {
        SCOPED_TRACE(c.file);
        const fs::path song = kSongs / c.file;
        // Under a name of its own that is no DOS name: vxm knows it as the tracker would.
        const fs::path renamed = out.path() / (std::string("my song ") + fs::path(c.dosName).filename().string());
        fs::copy_file(song, renamed);
        const fs::path log = out.path() / (std::string(c.dosName) + ".log");
        const CliRun run =
            vxm("render " + quoted(renamed) + " " + quoted(log) + " --seconds " + std::to_string(int(kSeconds)));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<RegisterEvent> fromVxm = fromStartOfPlay(readRegisterLog(log.string()).events);

        std::string status;
        const std::vector<RegisterEvent> fromTracker =
            fromStartOfPlay(trackerPlays(song, c.dosName, kSeconds + 1, &status));
        EXPECT_EQ(status, c.status) << "the tracker loaded the song";

        ASSERT_GT(fromVxm.size(), 100u) << "the song plays";
        ASSERT_GE(fromTracker.size(), fromVxm.size());
        // The same writes in the same order, each at the same time within a
        // sample: a timer tick falls between two samples where the timer's
        // phase (set when play started) puts it, so it rounds either way.
        const auto alike = [](const RegisterEvent& a, const RegisterEvent& b) {
            const uint64_t apart = a.sample > b.sample ? a.sample - b.sample : b.sample - a.sample;
            return a.reg == b.reg && a.value == b.value && apart <= 1;
        };
        size_t same = 0;
        while (same < fromVxm.size() && alike(fromVxm[same], fromTracker[same]))
            ++same;
        ASSERT_EQ(same, fromVxm.size()) << "first difference at write " << same << ": vxm " << int(fromVxm[same].reg)
                                        << "=" << int(fromVxm[same].value) << " at " << fromVxm[same].sample
                                        << ", tracker " << int(fromTracker[same].reg) << "="
                                        << int(fromTracker[same].value) << " at " << fromTracker[same].sample;
    }
}

TEST(VxmEveryFormat, InfoNamesTheSourceFormat) {
    VX_REQUIRE_TESTDATA(kSongs);
    for (const SharedSong& c : kSharedSongs) {
        SCOPED_TRACE(c.file);
        const CliRun run = vxm("info " + quoted(kSongs / c.file));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("format:      ") + c.format + "\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("duration:"), std::string::npos) << run.output;
    }
}

// The shared songs' sources list the version byte of every RAD and SAdT file.
std::vector<std::pair<fs::path, std::string>> filesTheTrackerRefuses() {
    std::vector<std::pair<fs::path, std::string>> refused;
    std::ifstream sources(kSongs / "SOURCES.tsv");
    std::string line;
    std::getline(sources, line);  // the column names
    while (std::getline(sources, line)) {
        std::vector<std::string> columns;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            columns.push_back(field);
        if (columns.size() < 7 || !fs::exists(kSongs / columns[1]))
            continue;
        const std::string& kind = columns[0];
        const std::string& version = columns[6];
        if (kind == "rad" && version != "0x10")
            refused.emplace_back(kSongs / columns[1], "Unknown RAD-Module-Version!?");
        else if (kind == "sa2" && version != "9")
            refused.emplace_back(kSongs / columns[1], "Unknown SAdT-Module-Version!?");
        else if (kind == "other")
            refused.emplace_back(kSongs / columns[1], "not a song");
    }
    return refused;
}

TEST(VxmEveryFormat, EverySharedFileTheTrackerRefusesIsRefusedWithItsReason) {
    VX_REQUIRE_TESTDATA(kSongs);
    const auto refused = filesTheTrackerRefuses();
    ASSERT_GE(refused.size(), 5u) << "the sources list RAD version 21h songs, a SAdT version 8 song, instruments";
    test::TempFolder out;
    for (const auto& [file, reason] : refused) {
        SCOPED_TRACE(file.string());
        for (const std::string& verb :
             {"render " + quoted(file) + " " + quoted(out.path() / "x.wav"), "info " + quoted(file)}) {
            const CliRun run = vxm(verb);
            EXPECT_EQ(run.exitCode, 1) << run.output;
            EXPECT_NE(run.output.find(reason), std::string::npos) << run.output;
        }
        EXPECT_FALSE(fs::exists(out.path() / "x.wav")) << "nothing written for a refused song";
    }
}

TEST(VxmEveryFormat, BadInputsGiveAClearMessageAndStatus) {
    VX_REQUIRE_TESTDATA(kSongs);
    test::TempFolder folder;
    // A song cut short loads as far as it goes, in the tracker and in vxm, with a word about it.
    std::ifstream in(kSongs / "rad/shiru - things1.rad", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const fs::path cut = folder.path() / "cut.rad";
    std::ofstream(cut, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 2));
    fs::create_directory(folder.path() / "songs.rad");

    struct Case {
        std::string args;
        int exitCode;
        std::string message;
    };
    const std::string wav = quoted(folder.path() / "o.wav");
    const Case cases[] = {
        {"render " + quoted(cut) + " " + wav + " --seconds 1", 0, "ends before the song does"},
        {"info " + quoted(cut), 0, "ends before the song does"},
        {"render " + quoted(folder.path() / "songs.rad") + " " + wav, 1, "is a directory"},
        {"info " + quoted(folder.path() / "songs.rad"), 1, "is a directory"},
        {"render " + quoted(folder.path() / "missing.hsc") + " " + wav, 1, "No such file"},
        {"info " + quoted(folder.path() / "missing.sa2"), 1, "No such file"},
        {"render " + quoted(cut) + " " + wav + " --loops 2 --seconds 1 --fade x", 2, "--fade takes a number"},
    };
    for (const Case& c : cases) {
        const CliRun run = vxm(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    }
}

}  // namespace
}  // namespace vx
