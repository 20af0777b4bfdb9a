/*
 * Loads an HSC song through loadFile and through clicks in the running program. A lower-case .hsc
 * name imports the song, replaces the old one, resets the editor position and the edited flag, and
 * shows the loaded message; an upper-case name does not import. Playing the loaded song must log
 * key-on writes for its notes and the instrument's register byte to the OPL2. An edited song is
 * replaced only after the question is answered with y.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "browser/browser_fixture.h"
#include "files/file_loader.h"
#include "hsc_fixture.h"
#include "screen/buttons.h"
#include "ui/ui_fixture.h"

namespace vx {
namespace {

using namespace test::keys;

// The status text a successful import shows, trailing spaces included; statusShows compares the
// screen against it.
constexpr char kLoaded[] = "HSC-Tune has been loaded!       ";

// One audible instrument, C in octave 3 on channel 0 at rows 0 and 8, a slide on row 4.
test::HscImage smallSong() {
    test::HscImage file(2);
    file.order({1, 0xFF});
    // Record 2 becomes instrument C (number 3), and its second byte, 21h, is the modulator 20h
    // value the tests look for.
    file.instrumentRecord(2, {0x01, 0x21, 0x10, 0x00, 0xF2, 0xF2, 0x74, 0x74, 0x06, 0, 0, 0});
    // In pattern 1 channel 0, row 0 changes to instrument C, rows 1 and 8 hold N = 37 (note 1 in
    // octave 3), and row 4 holds a slide up, 11h.
    file.cell(1, 0, 0, 0x80, 2).cell(1, 1, 0, 37, 0).cell(1, 4, 0, 0, 0x11).cell(1, 8, 0, 37, 0);
    return file;
}

TEST(HscLoader, ANameWithHscImportsTheSongAndShowsItsMessage) {
    test::BrowserRig rig;
    Tracker& t = rig.t();
    test::writeHostFile(rig.driveC.path() / "Tune.hsc", smallSong().bytes());
    std::strcpy(t.song.name, "Old song");
    t.song.setEvent(5, 0, 0, Event{1, 1, 1, 0, 0});
    t.editor.orderPosition = 3;
    t.editor.row = 20;
    std::strcpy(t.fields.filename, "Tune.hsc");
    loadFile(t);

    EXPECT_EQ(t.song.name[0], 0);
    EXPECT_EQ(t.song.event(5, 0, 0), Event{}) << "the old song is cleared";
    EXPECT_EQ(t.song.songLength, 1);
    EXPECT_EQ(t.song.orderTable[0], 1);
    EXPECT_EQ(t.song.instrument(3).registers[kMod20], 0x21);
    EXPECT_EQ(t.song.event(1, 1, 0), (Event{1, 3, 3, 0, 0}));
    EXPECT_EQ(t.song.edited, 0);
    EXPECT_EQ(t.editor.orderPosition, 0);
    EXPECT_EQ(t.editor.row, 0);
    EXPECT_TRUE(test::statusShows(rig.pc().vga, kLoaded));
}

TEST(HscLoader, AnUpperCaseNameIsNoHscSong) {
    test::BrowserRig rig;
    Tracker& t = rig.t();
    test::writeHostFile(rig.driveC.path() / "TUNE.HSC", smallSong().bytes());
    std::strcpy(t.fields.filename, "TUNE.HSC");
    loadFile(t);
    EXPECT_EQ(t.song.event(1, 1, 0), Event{});
    EXPECT_FALSE(test::statusShows(rig.pc().vga, kLoaded));
}

// The key-on writes of channel 0 with the block they name.
std::vector<int> keyOnBlocks(const std::vector<Opl2Write>& log, size_t from) {
    // On the OPL2, a write to register B0h with bit 20h set keys channel 0 on, and bits 2 to 4 of
    // that byte hold the block.
    std::vector<int> blocks;
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].reg == 0xB0 && (log[i].value & 0x20))
            blocks.push_back((log[i].value >> 2) & 7);
    return blocks;
}

TEST(HscInTheProgram, AClickedHscSongLoadsAndPlaysItsNotes) {
    test::RunningVorbix run;
    test::writeHostFile(run.folder.path() / "tune.hsc", smallSong().bytes());
    const int listX = 500;
    run.click(listX, test::listLineY(0) + 5);  // the C: line reads the directory again
    run.click(listX, test::listLineY(1) + 5);
    ASSERT_STREQ(run.t().fields.filename, "Tune.hsc");
    EXPECT_TRUE(test::statusShows(run.vga(), kLoaded));
    EXPECT_EQ(run.t().song.event(1, 8, 0), (Event{1, 3, 3, 0, 0}));

    // Only writes logged after this point count, so those made while loading are left out.
    const size_t before = run.host.opl2Log().size();
    run.clickButton(kButtonPlaySong);
    run.host.runFor(1000);  // speed 2 at 18.2 Hz: about nine rows
    const std::vector<Opl2Write>& log = run.host.opl2Log();
    const std::vector<int> blocks = keyOnBlocks(log, before);
    ASSERT_GE(blocks.size(), 2u) << "the notes of rows 1 and 8";
    // The first key-on is row 1's note, played in block 3.
    EXPECT_EQ(blocks.front(), 3);
    // Instrument C's modulator 20h byte reached the chip (channel 0's modulator is slot 0).
    bool instrumentWritten = false;
    for (size_t i = before; i < log.size(); ++i)
        instrumentWritten |= log[i].reg == 0x20 && log[i].value == 0x21;
    EXPECT_TRUE(instrumentWritten);
}

// Clicking the song's line while the current song is marked edited asks first: n keeps the name
// and the patterns, and y loads the file and clears the edited flag.
TEST(HscInTheProgram, AnEditedSongIsReplacedOnlyAfterYes) {
    test::RunningVorbix run;
    test::writeHostFile(run.folder.path() / "tune.hsc", smallSong().bytes());
    run.click(500, test::listLineY(0) + 5);
    std::strcpy(run.t().song.name, "Mine");
    run.t().song.edited = 1;
    run.click(500, test::listLineY(1) + 5);
    run.key(character('n'));
    EXPECT_STREQ(run.t().song.name, "Mine");
    EXPECT_EQ(run.t().song.event(1, 1, 0), Event{});
    run.click(500, test::listLineY(1) + 5);
    run.key(character('y'));
    EXPECT_EQ(run.t().song.name[0], 0);
    EXPECT_EQ(run.t().song.event(1, 1, 0), (Event{1, 3, 3, 0, 0}));
    EXPECT_EQ(run.t().song.edited, 0);
}

}  // namespace
}  // namespace vx
