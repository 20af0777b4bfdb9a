/*
 * Drives the whole running program through mouse clicks and keys to check the file browser from
 * end to end. Clicking a module's list line loads it, an edited song is replaced only after "y",
 * and a save to a name that already exists asks first and replaces the file only after "y". Each
 * test starts its own RunningVorbix whose drive C: is a host folder, so files written with
 * writeHostFile appear only after the C: line is clicked and the directory is read again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "browser_fixture.h"
#include "files/module_format.h"
#include "song_fixture.h"
#include "ui/ui_fixture.h"

namespace vx {
namespace {

using namespace test::keys;
using test::RunningVorbix;

// kListX is a horizontal position inside the list. rowY adds 5 pixels to a list line's top, so the
// click lands inside that line's 12-pixel height rather than on its edge.
constexpr int kListX = 500;
int rowY(int row) {
    return test::listLineY(row) + 5;
}

// The running program's drive C: holds `name`; a click on the C: line reads it in.
void putModule(RunningVorbix& run, const char* name, const char* songName) {
    // The module holds the composed song under the given song name. It is written through the host
    // folder, so the program sees it only after the click that follows reads the directory again.
    test::OwnSong own;
    test::composeSong(own.song);
    std::strcpy(own.song.name, songName);
    test::writeHostFile(run.folder.path() / name, writeModule(own.song, ModuleVariant::plain).bytes);
    run.click(kListX, rowY(0));
}

TEST(BrowserInTheProgram, ClickingAModuleLoadsItAndShowsItsName) {
    RunningVorbix run;
    putModule(run, "tune.vxm", "Clicked");
    run.click(kListX, rowY(1));  // C:, Tune.vxm
    EXPECT_STREQ(run.t().fields.filename, "Tune.vxm");
    EXPECT_STREQ(run.t().song.name, "Clicked");
    EXPECT_TRUE(test::statusShows(run.vga(), "Module has been loaded.         "));
    EXPECT_TRUE(test::cellTextShows(run.vga(), 29, 54, "Tune.vxm"));
}

TEST(BrowserInTheProgram, AnEditedSongIsReplacedOnlyAfterYes) {
    RunningVorbix run;
    putModule(run, "tune.vxm", "Loaded");
    std::strcpy(run.t().song.name, "Mine");
    // The edited flag is what makes the click ask first: "n" keeps the song and its flag, and a
    // second click answered with "y" loads the file and clears the flag.
    run.t().song.edited = 1;
    run.click(kListX, rowY(1));
    run.key(character('n'));
    EXPECT_STREQ(run.t().song.name, "Mine");
    EXPECT_EQ(run.t().song.edited, 1);
    run.click(kListX, rowY(1));
    run.key(character('y'));
    EXPECT_STREQ(run.t().song.name, "Loaded");
    EXPECT_EQ(run.t().song.edited, 0);
}

TEST(BrowserInTheProgram, SavingTwiceToOneNameAsksAndOnlyYesReplacesTheFile) {
    RunningVorbix run;
    run.click(500, 34);  // the "Filename:" field
    // The typed name has no extension; the save adds .vxm, which is why the file is looked for as
    // tune.vxm.
    run.type("tune");
    run.key(kEnter);
    std::strcpy(run.t().song.name, "First");
    run.clickButton(kButtonSaveTune);
    const auto path = run.folder.path() / "tune.vxm";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(test::statusShows(run.vga(), "Module has been saved.          "));
    EXPECT_TRUE(test::cellTextShows(run.vga(), test::listLineY(1), 54, "Tune.vxm"));

    std::strcpy(run.t().song.name, "Second");
    run.clickButton(kButtonSaveTune);
    run.key(character('n'));
    EXPECT_TRUE(test::statusShows(run.vga(), "aborted                         "));
    // The saved file begins with the song's name, so its first byte tells which save it holds: "F"
    // means the refused overwrite left the first save in place.
    EXPECT_EQ(test::readHostFile(path)[0], 'F');

    // The packed save asks the same question; after "y" the file holds the second song, and its
    // byte at offset 1071 carries the packed version.
    run.clickButton(kButtonSavePacked);
    run.key(character('y'));
    const auto file = test::readHostFile(path);
    EXPECT_EQ(file[0], 'S');
    EXPECT_EQ(file[1071], kPackedModuleVersion);
}

}  // namespace
}  // namespace vx
