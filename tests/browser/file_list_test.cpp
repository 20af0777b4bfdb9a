/*
 * Checks the file browser's list from several sides. It covers how DOS names are classed and
 * shown, and how a directory read fills the full list (drive slots, then sorted entries, cut at
 * its capacity). It also covers how the display list is filtered from that for the current mode,
 * how lines and the path are drawn into the planar screen, how the top line scrolls and is kept
 * per mode, and what a click on a list line does. Most tests write host files into a BrowserRig's
 * C: folder and then call readDirectory, because the list holds only what the last read saw.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "browser_fixture.h"
#include "files/file_commands.h"
#include "shell/tracker.h"
#include "support/ordinary_user.h"

namespace vx {
namespace {

using test::BrowserRig;
using test::cellTextShows;
using test::displayedNames;
using test::kNameColumn;
using test::listLineY;
using test::writeHostFile;
using Names = std::vector<std::string>;

// Appends a three-digit, zero-padded number and the extension to the stem, e.g. ("f", 7, ".vxm")
// gives "f007.vxm". n must stay below 1000 for three digits to hold it, and the padding makes name
// order match number order.
std::string numbered(const char* stem, int n, const char* extension) {
    std::string name(stem);
    name += char('0' + n / 100);
    name += char('0' + n / 10 % 10);
    name += char('0' + n % 10);
    return name + extension;
}

struct NameCase {
    const char* dosName;
    uint8_t fileClass;  // kDriveAbsent: not listed
    const char* shown;
};

// Songs end in VXM, HSC, SA2 or RAD, and instruments end in INS, AIE or ADL. The TXT name, the
// name without a dot and the two-letter extension are not listed. Only the first character keeps
// its case, so a leading digit leaves every letter lower case.
const NameCase kNameCases[] = {
    {"SONG.VXM", kSongFile, "Song.vxm"},
    {"MY_TUNE.HSC", kSongFile, "My_tune.hsc"},
    {"OLD.SA2", kSongFile, "Old.sa2"},
    {"R.RAD", kSongFile, "R.rad"},
    {"BASS.INS", kInstrumentFile, "Bass.ins"},
    {"PIANO.AIE", kInstrumentFile, "Piano.aie"},
    {"LEAD.ADL", kInstrumentFile, "Lead.adl"},
    {"ABCDEFGH.VXM", kSongFile, "Abcdefgh.vxm"},  // the extension at position 8
    {"MYSONG~1.VXM", kSongFile, "Mysong~1.vxm"},  // alias of a long host name
    {"README.TXT", kDriveAbsent, "Readme.txt"},
    {"VXM", kDriveAbsent, "Vxm"},
    {"A.VX", kDriveAbsent, "A.vx"},
    {"1ST.VXM", kSongFile, "1st.vxm"},
};

TEST(FileListNames, ExtensionDecidesTheModeAndLettersAfterTheFirstGoLowerCase) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.dosName);
        EXPECT_EQ(fileClassOfName(c.dosName), c.fileClass);
        char shown[kFileNameBytes];
        // The shown form is checked for unlisted names too, so the case rule does not depend on
        // the file class.
        listedName(c.dosName, shown);
        EXPECT_STREQ(shown, c.shown);
    }
}

TEST(FileList, DrivesThenDirectoriesThenTheFilesOfTheModeSortedByName) {
    BrowserRig rig;
    const auto& c = rig.driveC.path();
    for (const char* name : {"b.rad", "a.ins", "c.vxm", "notes.txt", "ab.vxm", "a.vxm", "z.adl"})
        writeHostFile(c / name, 10);
    std::filesystem::create_directory(c / "music");
    std::filesystem::create_directory(c / "ab");
    std::filesystem::create_directory(c / "zz.vxm");  // a directory, whatever its name says
    readDirectory(rig.t());

    // Full list: six drive slots, then everything listed, sorted together by name.
    Names full;
    for (int i = kDriveSlots; i < rig.t().browser.fullCount; ++i)
        full.emplace_back(rig.t().browser.full[i].name);
    EXPECT_EQ(full, (Names{"A.ins", "A.vxm", "Ab", "Ab.vxm", "B.rad", "C.vxm", "Music", "Z.adl", "Zz.vxm"}));
    EXPECT_EQ(rig.t().browser.full[0].fileClass, kDrivePresent);  // the empty floppy's letter exists
    // Drive B: has no drive in this rig's DOS, while A: has an empty floppy.
    EXPECT_EQ(rig.t().browser.full[1].fileClass, kDriveAbsent);

    // The display list holds the present drives, then every directory (zz.vxm among them), then
    // the files of the current mode, each group in name order. In module mode the .ins, .adl and
    // .txt files are left out.
    EXPECT_EQ(displayedNames(rig.t()),
              (Names{"A:", "C:", "D:", "Ab", "Music", "Zz.vxm", "A.vxm", "Ab.vxm", "B.rad", "C.vxm"}));
    // Changing the mode only needs the display list rebuilt from the full list already read, not a
    // new directory read.
    rig.t().input.browserMode = BrowserMode::Instruments;
    buildDisplayList(rig.t());
    EXPECT_EQ(displayedNames(rig.t()), (Names{"A:", "C:", "D:", "Ab", "Music", "Zz.vxm", "A.ins", "Z.adl"}));
}

TEST(FileList, PipesSocketsAndDevicesAreLeftOut) {
    // Reading them could wait for another process for ever; no song lives there.
    BrowserRig rig;
    const auto& c = rig.driveC.path();
    writeHostFile(c / "song.vxm", 10);
    // mkfifo returns 0 on success, and the FIFOs carry song and instrument extensions, so only
    // their file type can keep them out.
    ASSERT_EQ(mkfifo((c / "pipe.vxm").c_str(), 0666), 0);
    ASSERT_EQ(mkfifo((c / "fifo.ins").c_str(), 0666), 0);
    // A symbolic link to a character device, named like a song.
    std::filesystem::create_symlink("/dev/null", c / "null.vxm");
    readDirectory(rig.t());
    // Only the regular file is shown, and with no instrument files left the Instruments list holds
    // the drives alone.
    EXPECT_EQ(displayedNames(rig.t()), (Names{"A:", "C:", "D:", "Song.vxm"}));
    rig.t().input.browserMode = BrowserMode::Instruments;
    buildDisplayList(rig.t());
    EXPECT_EQ(displayedNames(rig.t()), (Names{"A:", "C:", "D:"}));
}

// 600 files exceed the room, so fullCount stops at kFileListCapacity including the drive slots.
// The display list then holds the kFileListCapacity - kDriveSlots files plus the three present
// drives.
TEST(FileList, ADirectoryWithMoreEntriesThanTheListHoldsIsCutAtItsRoom) {
    BrowserRig rig;
    for (int i = 0; i < 600; ++i)
        writeHostFile(rig.driveC.path() / numbered("f", i, ".vxm"), 1);
    readDirectory(rig.t());
    EXPECT_EQ(rig.t().browser.fullCount, kFileListCapacity);
    EXPECT_EQ(rig.t().browser.displayCount, kFileListCapacity - kDriveSlots + 3);
    rig.t().browser.topLine = uint16_t(rig.t().browser.displayCount - kVisibleListLines);
    drawList(rig.t());
    EXPECT_NE(visibleEntry(rig.t(), 7), nullptr);
    // What is kept are the first names in sorted order, without gaps: the
    // directory is sorted before the room is applied.
    for (int i = kDriveSlots; i < kFileListCapacity; ++i)
        ASSERT_STREQ(rig.t().browser.full[size_t(i)].name, numbered("F", i - kDriveSlots, ".vxm").c_str()) << i;
}

TEST(FileList, DrawnLinesShowNameAndRightAlignedKindOrSizeAndClearTheRest) {
    BrowserRig rig;
    const auto& c = rig.driveC.path();
    // A file of 14896 bytes shows its size in the kind column.
    writeHostFile(c / "song.vxm", 14896);
    std::filesystem::create_directory(c / "music");
    readDirectory(rig.t());
    const Vga& vga = rig.pc().vga;
    // Left-overs of an earlier, longer list must go.
    fillRect(rig.t(), 432, listLineY(5), 240, 36, 6, kTextPlanes);
    drawList(rig.t());

    // A:, C:, D:, Music, Song.vxm.
    EXPECT_TRUE(cellTextShows(vga, listLineY(0), kNameColumn, "A:"));
    // The kind or size text is right-aligned to end before byte column 84: "<Drive>" has 7
    // characters and starts at 77, while "<Dir>" and "14896" have 5 and start at 79.
    EXPECT_TRUE(cellTextShows(vga, listLineY(0), 77, "<Drive>"));
    EXPECT_TRUE(cellTextShows(vga, listLineY(3), kNameColumn, "Music"));
    EXPECT_TRUE(cellTextShows(vga, listLineY(3), 79, "<Dir>"));
    EXPECT_TRUE(cellTextShows(vga, listLineY(4), kNameColumn, "Song.vxm"));
    EXPECT_TRUE(cellTextShows(vga, listLineY(4), 79, "14896"));
    // 30 bytes from the name column over 36 pixel lines cover the three 12-pixel list lines below
    // the last entry.
    EXPECT_TRUE(test::textPlanesClear(vga, 54, listLineY(5), 30, 36));
}

TEST(FileList, ThePathLineShowsTheDirectoryAndTheEndOfAPathTooLongForIt) {
    BrowserRig rig;
    // In DOS form, LEVEL1 through LEVEL6 joined by backslashes make 6 × 6 + 5 = 41 characters.
    const std::string deep = "level1/level2/level3/level4/level5/level6";
    std::filesystem::create_directories(rig.driveC.path() / deep);
    const Vga& vga = rig.pc().vga;
    ASSERT_TRUE(rig.pc().dos.changeDirectory("LEVEL1"));
    drawList(rig.t());
    EXPECT_TRUE(cellTextShows(vga, 12, kNameColumn, "LEVEL1"));
    EXPECT_TRUE(test::textPlanesClear(vga, 54 + 6, 12, 27, 12));

    ASSERT_TRUE(rig.pc().dos.changeDirectory("LEVEL2\\LEVEL3\\LEVEL4\\LEVEL5\\LEVEL6"));
    drawList(rig.t());
    // 41 characters do not fit the 33 of the line: the last 33 are shown, and
    // nothing is drawn past its end.
    EXPECT_TRUE(cellTextShows(vga, 12, kNameColumn, "EVEL2\\LEVEL3\\LEVEL4\\LEVEL5\\LEVEL6"));
    // The 8 characters cut from the front are "LEVEL1\L", and the 3 bytes after the line's end
    // stay clear.
    EXPECT_TRUE(test::textPlanesClear(vga, 54 + 33, 12, 3, 12));
}

TEST(FileListArrows, TheTopLineMovesWithinTheDisplayList) {
    BrowserRig rig;
    for (int i = 0; i < 7; ++i)
        writeHostFile(rig.driveC.path() / numbered("t", i, ".vxm"), 1);
    readDirectory(rig.t());  // 3 drives + 7 files = 10 entries: the top line goes from 0 to 2
    Tracker& t = rig.t();
    fileListUp(t);
    EXPECT_EQ(t.browser.topLine, 0);
    for (int i = 0; i < 5; ++i)
        fileListDown(t);
    EXPECT_EQ(t.browser.topLine, 2);
    EXPECT_TRUE(cellTextShows(rig.pc().vga, listLineY(7), kNameColumn, "T006.vxm"));
    fileListUp(t);
    EXPECT_EQ(t.browser.topLine, 1);
    EXPECT_TRUE(cellTextShows(rig.pc().vga, listLineY(0), kNameColumn, "C:"));
}

TEST(FileListModes, EachModeKeepsItsOwnTopLineAndADirectoryReadResetsBoth) {
    BrowserRig rig;
    for (int i = 0; i < 9; ++i)
        writeHostFile(rig.driveC.path() / numbered("s", i, ".vxm"), 1);
    for (int i = 0; i < 9; ++i)
        writeHostFile(rig.driveC.path() / numbered("i", i, ".ins"), 1);
    readDirectory(rig.t());
    Tracker& t = rig.t();
    // Three steps down set the module list's top line to 3 before the switch.
    for (int i = 0; i < 3; ++i)
        fileListDown(t);
    t.input.browserMode = BrowserMode::Instruments;
    // switchBrowserLists rebuilds the list for the mode now set and brings back that mode's own
    // top line, which is still 0 for the Instruments list.
    switchBrowserLists(t);
    EXPECT_EQ(t.browser.topLine, 0);
    EXPECT_EQ(displayedNames(t).back(), "I008.ins");
    fileListDown(t);
    t.input.browserMode = BrowserMode::Modules;
    switchBrowserLists(t);
    EXPECT_EQ(t.browser.topLine, 3);
    EXPECT_EQ(displayedNames(t).back(), "S008.vxm");
    // A directory read resets both the current mode's top line and the one kept for the other
    // mode.
    readDirectory(t);
    EXPECT_EQ(t.browser.topLine, 0);
    EXPECT_EQ(t.browser.otherModeTopLine, 0);
}

// A clicked row is a visible line, so the entry hit is topBefore + row. For example, top 1 and row
// 3 give entry 4, Music.
struct ClickCase {
    const char* name;
    uint16_t topBefore;
    int row;
    uint8_t drive;     // current afterwards
    const char* path;  // current directory of drive C: afterwards
    bool reread;       // the list was read again (it shows a file made after the first read)
};

// Listed: A: C: D: Gone Music Song.vxm. Gone is removed after the list was read.
const ClickCase kClickCases[] = {
    {"a directory is entered", 1, 3, kDriveC, "MUSIC", true},
    {"a directory that cannot be entered changes nothing", 1, 2, kDriveC, "", false},
    {"a floppy without a disk keeps the drive, and the list is read again", 0, 0, kDriveC, "", true},
    {"the present drive is read again", 0, 1, kDriveC, "", true},
    {"another drive", 1, 1, 3, "", true},
    {"below the last entry: nothing", 1, 5, kDriveC, "", false},
    {"the last line of a short list: nothing", 1, 7, kDriveC, "", false},
};

TEST(ClickListLine, DirectoriesAndDrivesMoveThereAndEmptyLinesDoNothing) {
    for (const ClickCase& c : kClickCases) {
        SCOPED_TRACE(c.name);
        BrowserRig rig;
        const auto& root = rig.driveC.path();
        std::filesystem::create_directory(root / "music");
        std::filesystem::create_directory(root / "gone");
        writeHostFile(root / "music" / "new.vxm", 1);
        writeHostFile(rig.driveD.path() / "new.vxm", 1);
        writeHostFile(root / "song.vxm", 1);
        readDirectory(rig.t());
        // Gone disappears after the read, and new.vxm appears in C:, in music and on D:. So
        // New.vxm shows only when a click reads a directory again, wherever it leads.
        std::filesystem::remove(root / "gone");
        writeHostFile(root / "new.vxm", 1);
        Tracker& t = rig.t();
        t.browser.topLine = c.topBefore;

        clickListLine(t, c.row);

        EXPECT_EQ(rig.pc().dos.currentDrive(), c.drive);
        char path[64];
        // Drive numbers here count from 1, so kDriveC + 1 asks for C:. An empty path means its
        // root.
        ASSERT_TRUE(rig.pc().dos.currentDirectory(kDriveC + 1, path));
        EXPECT_STREQ(path, c.path);
        // A read resets the top line to 0, and a click that does nothing keeps the line set before
        // it.
        EXPECT_EQ(t.browser.topLine, c.reread ? 0 : c.topBefore);
        const Names shown = displayedNames(t);
        EXPECT_EQ(std::find(shown.begin(), shown.end(), "New.vxm") != shown.end(), c.reread);
        if (c.reread) {
            EXPECT_TRUE(cellTextShows(rig.pc().vga, listLineY(0), kNameColumn, "A:"));
        }
    }
}

// As an ordinary user (root enters every directory): a directory without read
// and search rights is not entered, and a current directory that loses them
// gives way to its parent, so the browser never sits where it can list nothing.
TEST(ClickListLine, ADirectoryThisUserCannotEnterIsIgnoredSilently) {
    // The lambda gathers failed checks into a text, each label followed by "; ". The test passes
    // only if that text is empty.
    const std::string report = test::reportAsOrdinaryUser([] {
        std::string problems;
        auto check = [&](bool ok, const char* what) {
            if (!ok)
                problems += std::string(what) + "; ";
        };
        BrowserRig rig;
        const auto& root = rig.driveC.path();
        namespace fs = std::filesystem;
        fs::create_directory(root / "locked");
        fs::create_directory(root / "music");
        writeHostFile(root / "song.vxm", 1);
        // perms::none takes away read and search rights from the directory.
        fs::permissions(root / "locked", fs::perms::none);
        Tracker& t = rig.t();
        readDirectory(t);
        const Names listed{"A:", "C:", "D:", "Locked", "Music", "Song.vxm"};
        check(displayedNames(t) == listed, "the list before the click");
        // All four planes are copied, so any change to the screen, not only the text planes, is
        // caught.
        auto planes = [&] {
            std::vector<uint8_t> all;
            for (int p = 0; p < 4; ++p)
                all.insert(all.end(), rig.pc().vga.plane(p), rig.pc().vga.plane(p) + Vga::kPlaneSize);
            return all;
        };
        const auto planesBefore = planes();

        clickListLine(t, 3);  // "Locked"
        char path[64] = {};
        check(rig.pc().dos.currentDirectory(kDriveC + 1, path) && std::string(path).empty(),
              "the current directory moved into the locked one");
        check(displayedNames(t) == listed, "the list changed");
        check(planes() == planesBefore, "the screen changed");
        // DOS itself also refuses to enter the locked directory.
        check(!rig.pc().dos.changeDirectory("LOCKED"), "DOS entered the locked directory");

        clickListLine(t, 4);  // "Music"
        check(rig.pc().dos.currentDirectory(kDriveC + 1, path) && std::string(path) == "MUSIC", "Music not entered");
        // Rights are taken from the current directory and the list is read again. The browser must
        // fall back to C:'s root, listing the same entries as at first.
        fs::permissions(root / "music", fs::perms::none);
        readDirectory(t);
        check(rig.pc().dos.currentDirectory(kDriveC + 1, path) && std::string(path).empty(),
              "a current directory closed to the user was kept");
        check(displayedNames(t) == listed, "the parent is not listed after the current directory was closed");
        // Rights are given back before the rig goes away, since a directory without them cannot
        // have its contents removed.
        fs::permissions(root / "locked", fs::perms::owner_all);
        fs::permissions(root / "music", fs::perms::owner_all);
        return problems;
    });
    EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace vx
