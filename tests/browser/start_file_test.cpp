// A file given when the tracker starts (`vorbix FILE`) opens as a click on
// its line of the file list would open it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "browser_fixture.h"
#include "files/file_browser.h"
#include "shell/tracker.h"
#include "song_fixture.h"
#include "ui/ui_fixture.h"

namespace vx {
namespace {

// The program started with a DOS name of its start folder to open, its
// state open to the test while the program waits for its turn.
struct StartedWith {
    // Runs prepare on the empty temporary folder before the host starts, so the files it writes
    // are in place when the tracker looks for dosName_.
    explicit StartedWith(const std::function<void(const std::filesystem::path&)>& prepare, std::string dosName)
        : dosName_(std::move(dosName)) {
        prepare(folder.path());
        host.start([this](Machine& machine) {
            // The Tracker lives on the program's own stack. tracker points at it only while run is
            // executing and is reset to null when run returns, so t() is valid only while the
            // program still runs.
            Tracker program(machine);
            tracker = &program;
            const int code = program.run(dosName_);
            tracker = nullptr;
            return code;
        });
        host.runFor(2000);  // start-up, fade-in, the file
    }
    Tracker& t() { return *tracker; }
    bool shows(const char* message) { return test::statusShows(host.machine().vga, message); }
    // Looks only at the kVisibleListLines rows now in sight, so a match means the list shows the
    // file on screen, not merely that the file exists.
    bool listShows(const char* name) {
        for (int row = 0; row < kVisibleListLines; ++row)
            if (const FileListEntry* entry = visibleEntry(t(), row); entry && !std::strcmp(entry->name, name))
                return true;
        return false;
    }

    std::string dosName_;
    test::TempFolder folder;
    // Declared after folder, so the temporary folder already exists when the host's configuration
    // takes its path.
    HeadlessHost host{test::headlessConfig(folder.path())};
    Tracker* tracker = nullptr;
};

TEST(StartFile, ASongLoadsWithItsNameInTheFieldAndItsLineInSight) {
    test::OwnSong own;
    test::composeSong(own.song);
    StartedWith run(
        [&](const std::filesystem::path& folder) {
            // Twelve other module files, a0.vxm to a11.vxm, that the list holds besides the one
            // asked for.
            for (int i = 0; i < 12; ++i) {
                std::string name(1, 'a');
                name += std::to_string(i) + ".vxm";
                test::writeHostFile(folder / name, 100);
            }
            test::writeHostFile(folder / "tune.vxm", writeModule(own.song, ModuleVariant::packed).bytes);
        },
        "TUNE.VXM");
    ASSERT_NE(run.tracker, nullptr);
    EXPECT_TRUE(run.shows("Module has been loaded.         "));
    EXPECT_STREQ(run.t().fields.filename, "Tune.vxm");
    // The field length counts the eight characters of Tune.vxm.
    EXPECT_EQ(run.t().fields.fields[kFilenameField].length, 8);
    EXPECT_STREQ(run.t().song.name, "Browser song");
    EXPECT_EQ(run.t().input.browserMode, BrowserMode::Modules);
    EXPECT_TRUE(run.listShows("Tune.vxm")) << "the list scrolled to the file, past twelve others";
}

TEST(StartFile, AnInstrumentFileTurnsTheListToInstruments) {
    // Twelve bytes written as the instrument file. The checks below find the first byte in
    // register kMod20 and the eleventh, 11, in kC0.
    const std::vector<uint8_t> bass = {1, 6, 2, 7, 3, 8, 4, 9, 5, 10, 11, 0};
    StartedWith run([&](const std::filesystem::path& folder) { test::writeHostFile(folder / "BASS.INS", bass); },
                    "BASS.INS");
    ASSERT_NE(run.tracker, nullptr);
    EXPECT_TRUE(run.shows("Instrument has been loaded.     "));
    EXPECT_EQ(run.t().input.browserMode, BrowserMode::Instruments);
    EXPECT_STREQ(run.t().fields.filename, "Bass.ins");
    EXPECT_TRUE(run.listShows("Bass.ins"));
    const Instrument& current = run.t().song.instruments[run.t().editor.currentInstrument];
    // The instrument takes its name from the file, compared over its eight characters only.
    EXPECT_EQ(std::memcmp(current.name, "Bass.ins", 8), 0);
    EXPECT_EQ(current.registers[kMod20], 1);
    EXPECT_EQ(current.registers[kC0], 11);
}

TEST(StartFile, AMissingOrUnopenableFileSaysSoAndTheTrackerStartsEmpty) {
    // An empty name and a name with no file behind it must both leave the tracker running with an
    // empty song.
    for (const char* dosName : {"", "GONE.VXM"}) {
        SCOPED_TRACE(dosName);
        StartedWith run([](const std::filesystem::path&) {}, dosName);
        ASSERT_NE(run.tracker, nullptr);
        EXPECT_TRUE(run.shows("Unable to open file.            "));
        EXPECT_STREQ(run.t().song.name, "");
        EXPECT_EQ(run.t().song.event(0, 0, 0).note, 0);
        EXPECT_FALSE(run.host.finished()) << "the tracker runs on";
    }
}

}  // namespace
}  // namespace vx
