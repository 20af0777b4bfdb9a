// The recovery copy and the quit request, in the running program on a
// headless PC whose drive F: is a state folder that outlives one run.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "files/module_file.h"
#include "shell/recovery_copy.h"
#include "ui/ui_fixture.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
namespace keys = test::keys;
using test::kStep;

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector, and the tests
// rely on that to tell that a copy is missing.
std::vector<uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy's host name: "rec00012.vxm".
std::string copyName(int number) {
    // Pads the number to five digits, so 12 becomes "00012" and the name "rec00012.vxm". It is
    // meant for numbers of at most five digits.
    std::string digits = std::to_string(number);
    return "rec" + std::string(5 - digits.size(), '0') + digits + ".vxm";
}

// The copies in the state folder, by host name.
std::set<std::string> copiesIn(const fs::path& state) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(state)) {
        const std::string name = entry.path().filename().string();
        // Names starting with "rec" or "REC" both count, so a copy is found in whichever case the
        // DOS side writes its name. A std::set makes the comparison with expected names
        // independent of listing order.
        if (name.rfind("rec", 0) == 0 || name.rfind("REC", 0) == 0)
            names.insert(name);
    }
    return names;
}

// The tracker on a PC whose C: is a folder of its own and F: the state folder.
class TrackerRun {
  public:
    // The initializer reads drive.path(), which works because drive is declared before host. The
    // Tracker lives on the program's own stack inside the start callback, so tracker points at it
    // only while run() executes and is reset to null when run() returns. The first 2000 ms let the
    // program finish starting before any key or click is sent.
    explicit TrackerRun(const fs::path& state) : host(config(drive.path(), state)) {
        host.start([this](Machine& machine) {
            Tracker program(machine);
            tracker = &program;
            const int code = program.run();
            tracker = nullptr;
            return code;
        });
        host.runFor(2000);
    }

    // Valid only while the program runs; after runUntilEnd the pointer is null.
    Tracker& t() { return *tracker; }
    // Advancing by ms after the press gives the program time to read the key before the next
    // action.
    void key(BiosKey key, double ms = kStep) {
        host.pressKey(key.scan, key.character);
        host.runFor(ms);
    }
    // Move, press and release each get their own step, so the program sees three separate mouse
    // states rather than a click it could miss.
    void click(int x, int y) {
        host.machine().mouse.setPosition(x, y);
        host.runFor(kStep);
        host.setMouseButtons(test::kLeftButton);
        host.runFor(kStep);
        host.setMouseButtons(0);
        host.runFor(kStep);
    }
    void clickButton(int n) {
        // Clicks the centre of the button's box as the tracker laid it out: x 100 and width 40
        // give 120.
        const Box& box = t().layout.buttons[size_t(n)].box;
        click(box.x + box.width / 2, box.y + box.height / 2);
    }
    // Edit mode on and a note at the cursor.
    void typeANote() {
        // Shift+Tab is pressed only when edit mode is off, because pressing it again would switch
        // edit mode off. The ASSERT stops the test if the key did not mark the song edited.
        if (!t().editor.editMode)
            key(keys::kShiftTab);
        key({0x2C, 'z'});
        ASSERT_NE(t().song.edited, 0);
    }
    // What "Save tune" would write for the song as it is now.
    std::vector<uint8_t> moduleOfTheSong() {
        // C:\EXPECT.VXM in the emulated DOS is expect.vxm in the drive folder, so the bytes can be
        // read back on the host. The file is removed so it does not show up in later directory
        // lists.
        const fs::path path = drive.path() / "expect.vxm";
        EXPECT_EQ(saveModuleFile(host.machine().dos, "C:\\EXPECT.VXM", t().song, ModuleVariant::plain).status,
                  FileSaveStatus::saved);
        std::vector<uint8_t> bytes = fileBytes(path);
        fs::remove(path);
        return bytes;
    }
    void runUntilEnd() {
        // Waits at most 50 × 100 ms, which is five seconds of emulated time, and stops as soon as
        // the program has ended.
        for (int i = 0; i < 50 && !host.finished(); ++i)
            host.runFor(100);
        ASSERT_TRUE(host.finished());
    }

    TempFolder drive;
    HeadlessHost host;
    Tracker* tracker = nullptr;

  private:
    // Each run gets a fresh C: from its own TempFolder, while kRecoveryDrive maps to the caller's
    // state folder. Only F: carries over from one TrackerRun to the next.
    static HeadlessConfig config(const fs::path& c, const fs::path& state) {
        HeadlessConfig config = test::headlessConfig(c);
        config.dos.drives[kRecoveryDrive] = Drive::folder(state);
        return config;
    }
};

// The copy is written only after the edits pause: there is none after one second and exactly
// rec00001.vxm after four. Saving under a name then writes the same bytes to the user's file and
// removes the copy.
TEST(RecoveryCopy, IsWrittenAFewSecondsAfterTheLastEditAndHoldsWhatSaveTuneWrites) {
    TempFolder state;
    TrackerRun run(state.path());
    run.typeANote();
    run.host.runFor(1000);
    EXPECT_TRUE(copiesIn(state.path()).empty()) << "not while the user is still at it";
    run.host.runFor(3000);
    ASSERT_EQ(copiesIn(state.path()), std::set<std::string>{"rec00001.vxm"});
    const std::vector<uint8_t> copy = fileBytes(state.path() / "rec00001.vxm");

    // The file name field is filled directly with strcpy instead of being typed, so Save tune
    // writes tune.vxm on C:.
    std::strcpy(run.t().fields.filename, "tune.vxm");
    run.clickButton(kButtonSaveTune);
    ASSERT_EQ(run.t().song.edited, 0);
    EXPECT_EQ(fileBytes(run.drive.path() / "tune.vxm"), copy);
    EXPECT_TRUE(copiesIn(state.path()).empty()) << "the user's own file holds it now";
}

struct WayOut {
    const char* name;
    void (*leave)(TrackerRun&);
};

// A confirmed quit and a window close both raise the quit question, which Enter answers. A quit
// request ends the run without asking, also when the question is already open or when F1 has
// brought up the help page during its 1000 ms wait.
const WayOut kWaysOut[] = {
    {"confirmed quit",
     [](TrackerRun& r) {
         r.key(keys::kEscape);
         r.key(keys::kEnter);
     }},
    {"window closed",
     [](TrackerRun& r) {
         r.host.machine().requestClose();
         r.host.runFor(kStep);
         r.key(keys::kEnter);
     }},
    {"quit request", [](TrackerRun& r) { r.host.machine().requestQuit(); }},
    {"quit request while the quit question is open",
     [](TrackerRun& r) {
         r.key(keys::kEscape);
         r.host.machine().requestQuit();
     }},
    {"quit request on the help page",
     [](TrackerRun& r) {
         r.key(keys::kF1, 1000);
         r.host.machine().requestQuit();
     }},
};

// Each way out gets a fresh state folder and run. The expected bytes are taken before leaving, so
// the copy must match what Save tune would write at the moment of quitting, even though no
// four-second pause happened.
TEST(RecoveryCopy, EveryWayOutWithUnsavedEditsWritesIt) {
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(way.name);
        TempFolder state;
        TrackerRun run(state.path());
        run.typeANote();
        const std::vector<uint8_t> expected = run.moduleOfTheSong();
        way.leave(run);
        run.runUntilEnd();
        EXPECT_EQ(run.host.exitCode(), 0);
        EXPECT_EQ(run.host.machine().vga.mode(), 0x03) << "text mode back";
        ASSERT_EQ(copiesIn(state.path()), std::set<std::string>{"rec00001.vxm"});
        EXPECT_EQ(fileBytes(state.path() / "rec00001.vxm"), expected);
    }
}

// Quitting during playback: the log must grow after the request, end with the chip reset and hold
// at least 256 writes since the request. With no edits, no copy is written.
TEST(RecoveryCopy, AQuitRequestEndsAsTheConfirmedQuitDoesWithoutAsking) {
    TempFolder state;
    TrackerRun run(state.path());
    run.clickButton(kButtonPlaySong);
    run.host.runFor(300);
    const size_t before = run.host.opl2Log().size();
    run.host.machine().requestQuit();
    run.runUntilEnd();
    EXPECT_EQ(run.host.exitCode(), 0);
    const auto& log = run.host.opl2Log();
    ASSERT_GT(log.size(), before);
    EXPECT_EQ(log.back().reg, 0x01) << "the chip reset ends the run";
    EXPECT_EQ(log.back().value, 0x20);
    EXPECT_GE(log.size() - before, 256u);
    EXPECT_TRUE(copiesIn(state.path()).empty()) << "nothing was edited";
}

// Save removes the copy, so the confirmed quit that follows leaves nothing in the state folder.
TEST(RecoveryCopy, AConfirmedQuitOfASavedSongLeavesNoCopy) {
    TempFolder state;
    TrackerRun run(state.path());
    run.typeANote();
    run.host.runFor(4000);
    ASSERT_FALSE(copiesIn(state.path()).empty());
    std::strcpy(run.t().fields.filename, "tune.vxm");
    run.clickButton(kButtonSaveTune);
    run.key(keys::kEscape);
    run.key(keys::kEnter);
    run.runUntilEnd();
    EXPECT_TRUE(copiesIn(state.path()).empty());
}

TEST(RecoveryCopy, UndoingBackToTheSavedSongRemovesIt) {
    TempFolder state;
    TrackerRun run(state.path());
    run.typeANote();
    run.host.runFor(4000);
    ASSERT_FALSE(copiesIn(state.path()).empty());
    // Undo brings the song back to its saved state, and after another pause the copy is deleted
    // rather than rewritten.
    run.key({0x2C, 0x1A});  // Ctrl+Z
    run.host.runFor(4000);
    EXPECT_TRUE(copiesIn(state.path()).empty());
}

// Three runs share one state folder. The first quits by request right after the edit, so the copy
// exists without the four-second pause. The second names the copy on the status line in upper-case
// DOS form and loads it through the file browser. The third shows no message because the run just
// before wrote no copy.
TEST(RecoveryCopy, TheNextStartSaysSoAndTheBrowserReachesTheCopy) {
    TempFolder state;
    std::vector<uint8_t> copy;
    {
        TrackerRun first(state.path());
        first.typeANote();
        first.host.machine().requestQuit();
        first.runUntilEnd();
        copy = fileBytes(state.path() / "rec00001.vxm");
        ASSERT_FALSE(copy.empty());
    }
    {
        TrackerRun second(state.path());
        EXPECT_TRUE(test::statusShows(second.host.machine().vga, "Last run's work: F:REC00001.VXM "));
        // The list: C:, F:. On F: the list shows F: again and the copy.
        second.click(450, 54 + 12 + 5);
        ASSERT_EQ(second.host.machine().dos.currentDrive(), kRecoveryDrive);
        second.click(450, 54 + 2 * 12 + 5);
        EXPECT_EQ(second.t().song.event(0, 0, 0).note, 1) << "the copy was loaded";
        second.host.machine().requestQuit();
        second.runUntilEnd();
    }
    TrackerRun third(state.path());
    EXPECT_FALSE(test::statusShows(third.host.machine().vga, "Last run's work: F:REC00001.VXM "))
        << "the run before left nothing";
}

// Twelve files already hold numbers 1 to 12, so the new copy takes 13. Keeping the ten newest then
// deletes 1, 2 and 3, while file 12 keeps its own contents.
TEST(RecoveryCopy, TakesANumberNoFileHasAndKeepsTheTenNewest) {
    TempFolder state;
    for (int n = 1; n <= 12; ++n)
        std::ofstream(state.path() / copyName(n)) << "someone's file " << n;
    TrackerRun run(state.path());
    run.typeANote();
    run.host.runFor(4000);
    std::set<std::string> expected;
    for (int n = 4; n <= 13; ++n)
        expected.insert(copyName(n));
    EXPECT_EQ(copiesIn(state.path()), expected);
    std::ifstream twelve(state.path() / "rec00012.vxm");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(twelve), {}), "someone's file 12");
    EXPECT_EQ(fileBytes(state.path() / "rec00013.vxm"), run.moduleOfTheSong());
}

// The inner block saves an empty song as C:\OTHER.VXM. Its PatternMemory and Song go out of scope
// before the tracker's song is touched.
TEST(RecoveryCopy, ALoadOverUnsavedEditsKeepsThemInTheirOwnCopy) {
    TempFolder state;
    TrackerRun run(state.path());
    {
        PatternMemory memory;
        Song song{};
        memory.attachTo(song);
        clearSongData(song);
        resetInstruments(song);
        ASSERT_EQ(saveModuleFile(run.host.machine().dos, "C:\\OTHER.VXM", song, ModuleVariant::plain).status,
                  FileSaveStatus::saved);
    }
    run.typeANote();
    const std::vector<uint8_t> edited = run.moduleOfTheSong();
    // C: reads the directory again; then the list is C:, F:, OTHER.VXM.
    run.click(450, 54 + 5);
    run.click(450, 54 + 2 * 12 + 5);
    run.key(keys::kEnter);  // "Tune has been edited!": go ahead
    ASSERT_EQ(run.t().song.event(0, 0, 0), Event{});
    // The load writes the unsaved edits at once, without waiting for a pause. The next edits get
    // number 2 instead of overwriting number 1.
    EXPECT_EQ(copiesIn(state.path()), std::set<std::string>{"rec00001.vxm"});
    EXPECT_EQ(fileBytes(state.path() / "rec00001.vxm"), edited);
    run.typeANote();
    run.host.runFor(4000);
    EXPECT_EQ(copiesIn(state.path()), (std::set<std::string>{"rec00001.vxm", "rec00002.vxm"}));
}

}  // namespace
}  // namespace vx
