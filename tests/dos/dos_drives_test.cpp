/*
 * Tests for drives and directories in Dos. They cover changing directories by short names,
 * relative steps and drive prefixes, and mapping a start directory into C:. Also covered are the
 * limit on path length, recovery when the current directory disappears on the host, separate
 * current directories per drive, probing drives by selecting them, and diskless floppies. Most
 * tests use the DosOnTempFolder fixture, whose C: is a fresh temporary folder; the last test
 * checks the drive map built from the host itself.
 */
#include "dos/dos_fixture.h"

namespace vx::test {
namespace {

using DosDirectories = DosOnTempFolder;

TEST_F(DosDirectories, ChangeDirectoryByAliasDotsAndDrivePaths) {
    folder.file("Music Collection/old songs/tune.rad");
    folder.file("Sub/a.vxm");
    folder.file("file.vxm");
    struct Case {
        std::vector<const char*> commands;
        std::vector<bool> results;
        std::string path;
    };
    // Each case gives its commands, the result expected from each, and the current directory
    // expected afterwards, written without drive or leading backslash.
    const Case cases[] = {
        {{"MUSICC~1"}, {true}, "MUSICC~1"},
        {{"musicc~1\\oldson~1"}, {true}, "MUSICC~1\\OLDSON~1"},
        {{"MUSICC~1", "OLDSON~1", ".."}, {true, true, true}, "MUSICC~1"},
        {{"..", "..\\..\\.."}, {true, true}, ""},  // the root is its own parent
        {{"SUB", "..\\MUSICC~1/oldson~1"}, {true, true}, "MUSICC~1\\OLDSON~1"},
        {{"SUB", "\\"}, {true, true}, ""},
        {{"SUB", "C:\\MUSICC~1"}, {true, true}, "MUSICC~1"},
        {{"SUB", "."}, {true, true}, "SUB"},
        {{"SUB\\"}, {true}, "SUB"},
        {{"SUB", "NOSUCH"}, {true, false}, "SUB"},  // a failed change leaves the directory as it was
        {{"FILE.VXM"}, {false}, ""},
        {{"SUB\\\\"}, {false}, ""},
        {{"Music Collection"}, {false}, ""},  // the host name is no DOS name
        {{"MUS*"}, {false}, ""},
        {{"A:\\"}, {false}, ""},  // no disk in the drive
    };
    for (const Case& c : cases) {
        // Every case starts from the root of C:, so no case depends on the one before it.
        ASSERT_TRUE(dos->changeDirectory("C:\\"));
        std::vector<bool> results;
        for (const char* command : c.commands)
            results.push_back(dos->changeDirectory(command));
        EXPECT_EQ(results, c.results) << c.commands.back();
        // currentDirectory() with no argument asks for drive 0, the current drive.
        EXPECT_EQ(currentDirectory(), c.path) << c.commands.back();
    }
}

TEST_F(DosDirectories, StartDirectoryBecomesTheCurrentDirectoryOfDriveC) {
    const fs::path deep = folder.folder("Music Collection/old songs");
    DosConfig config = configWithDriveC(folder.path());
    config.startDirectory = deep;
    start(config);
    EXPECT_EQ(dos->currentDrive(), kDriveC);
    EXPECT_EQ(currentDirectory(), "MUSICC~1\\OLDSON~1");
    // currentDirectory counts 0 as the current drive and 1 as A:, so kDriveC + 1 names C:, while
    // the drive list and selectDrive count A: as 0.
    EXPECT_EQ(currentDirectory(kDriveC + 1), "MUSICC~1\\OLDSON~1");

    TempFolder elsewhere;
    config.startDirectory = elsewhere.path();  // not on drive C:
    start(config);
    // A start directory outside the C: folder leaves C: at its root.
    EXPECT_EQ(currentDirectory(), "");
}

TEST_F(DosDirectories, PathsLongerThanDosCanNameAreRefused) {
    // Eight levels of 8-letter names take 71 characters; DOS names at most 63.
    std::string relative;
    for (int level = 0; level < 8; ++level)
        relative += "ABCDEFGH/";
    folder.folder(relative);
    for (int level = 0; level < 7; ++level)
        ASSERT_TRUE(dos->changeDirectory("ABCDEFGH")) << level;
    // Seven levels take 7 × 8 letters plus 6 backslashes, 62 characters; an eighth would need 71
    // and is refused.
    EXPECT_EQ(currentDirectory().size(), 62u);
    EXPECT_FALSE(dos->changeDirectory("ABCDEFGH"));
    EXPECT_EQ(currentDirectory().size(), 62u);

    DosConfig config = configWithDriveC(folder.path());
    // The start directory is the eighth level, deeper than DOS can name; the start stops at the
    // seventh instead of failing.
    config.startDirectory = folder.path() / relative;
    start(config);
    EXPECT_EQ(currentDirectory().size(), 62u);  // started as deep as DOS can go
}

TEST_F(DosDirectories, ARemovedCurrentDirectoryFallsBackToItsParent) {
    folder.file("Gone/Deeper/x.vxm");
    folder.file("kept.vxm");
    ASSERT_TRUE(dos->changeDirectory("GONE\\DEEPER"));
    // Removes the current directory and its parent on the host; the next query falls back past
    // both and reports the root.
    fs::remove_all(folder.path() / "Gone");
    EXPECT_EQ(currentDirectory(), "");
    // The search after the removal also runs in the root, where only one file is left.
    EXPECT_EQ(names(), (std::vector<std::string>{"KEPT.VXM"}));
}

TEST(DosDrives, EachDriveKeepsItsOwnCurrentDirectory) {
    TempFolder c, d;
    c.file("CDIR/c.vxm");
    d.file("DDIR/d.vxm");
    DosConfig config = configWithDriveC(c.path());
    // Index 3 of the drive list is D:, so C: and D: are two separate host folders.
    config.drives[3] = Drive::folder(d.path());
    ManualClock clock;
    Dos dos(config, clock);
    SearchRecord record{};
    dos.setDiskTransferArea(&record);
    // 64 bytes hold a DOS path of up to 63 characters plus its terminator.
    char path[64];

    ASSERT_TRUE(dos.changeDirectory("CDIR"));
    ASSERT_TRUE(dos.changeDirectory("D:DDIR"));  // changes D:'s directory, not the current drive
    EXPECT_EQ(dos.currentDrive(), kDriveC);
    ASSERT_TRUE(dos.currentDirectory(0, path));
    EXPECT_STREQ(path, "CDIR");
    ASSERT_TRUE(dos.currentDirectory(4, path));
    EXPECT_STREQ(path, "DDIR");
    // A drive-prefixed name opens on the other drive; 5 is the lowest handle a file gets in these
    // tests.
    EXPECT_TRUE(dos.open("D:D.VXM") >= 5);

    // Each search runs in the selected drive's own current directory, CDIR on C: and DDIR on D:.
    dos.selectDrive(3);
    ASSERT_TRUE(dos.findFirst("*.*", 0));
    EXPECT_STREQ(record.name, "D.VXM");
    dos.selectDrive(kDriveC);
    ASSERT_TRUE(dos.findFirst("*.*", 0));
    EXPECT_STREQ(record.name, "C.VXM");
}

TEST_F(DosDirectories, ProbingFindsTheLettersThatExist) {
    // The tracker's probe: select each drive and see whether it became current.
    std::vector<bool> present;
    // Drives 0 to 5 are A: to F:; only the first three are configured, so only they can become
    // current.
    for (uint8_t drive = 0; drive < 6; ++drive) {
        dos->selectDrive(drive);
        present.push_back(dos->currentDrive() == drive);
    }
    EXPECT_EQ(present, (std::vector<bool>{true, true, true, false, false, false}));

    dos->selectDrive(kDriveC);
    // Selecting a missing or out-of-range drive number leaves C: as the current drive.
    for (const uint8_t missing : {3, 5, 6, 26, 255}) {
        dos->selectDrive(missing);
        EXPECT_EQ(dos->currentDrive(), kDriveC) << int(missing);
    }
}

TEST_F(DosDirectories, FloppyDrivesHaveNoDisk) {
    for (const uint8_t drive : {0, 1})
        EXPECT_FALSE(dos->readFloppySector(drive));
    char path[64];
    EXPECT_FALSE(dos->currentDirectory(1, path));  // A:
    EXPECT_FALSE(dos->currentDirectory(4, path));  // D: does not exist
    dos->selectDrive(kDriveA);
    // Selecting A: does make it current, but a search on it finds nothing, and asking for the
    // current drive's directory fails as well.
    EXPECT_FALSE(dos->findFirst("*.*", 0x16));
    EXPECT_FALSE(dos->currentDirectory(0, path));
}

TEST(DosHostDrives, MapTheRootTheHomeFolderAndAbsentLetters) {
    // On the host, A: and B: are empty floppies, C: is the filesystem root, and F: is absent. D:
    // is checked only when the host mapped it to a folder.
    const DriveMap drives = hostDriveMap();
    EXPECT_EQ(drives[0].kind, DriveKind::emptyFloppy);
    EXPECT_EQ(drives[1].kind, DriveKind::emptyFloppy);
    EXPECT_EQ(drives[2].kind, DriveKind::folder);
    EXPECT_EQ(drives[2].root, fs::path("/"));
    if (drives[3].kind == DriveKind::folder) {
        EXPECT_TRUE(fs::is_directory(drives[3].root));
    }
    EXPECT_EQ(drives[5].kind, DriveKind::absent);
}

}  // namespace
}  // namespace vx::test
