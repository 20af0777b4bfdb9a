/*
 * Checks the DOS layer's rename and remove against host folders. Each rename case starts a fresh
 * DOS on its own temporary drive C and lays down the same three files and a subdirectory under
 * Music. It then calls rename and compares the host names left in Music, the content at the
 * destination when the rename succeeded, and the folder behind the second drive, which must stay
 * empty. The remove test uses the fixture's shared folder and DOS.
 */
#include "dos/dos_fixture.h"

namespace vx::test {
namespace {

using DosRename = DosOnTempFolder;

TEST_F(DosRename, GivesAFileTheNewNameReplacingAnyFileOfThatName) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        bool renamed;
        std::set<std::string> hostNamesAfter;  // of the folder "Music"
        std::string movedContent;              // where "new.$$$" ended up, when renamed
        const char* movedTo;
    };
    // Every failing case expects Music untouched, new.$$$ included, and every succeeding one
    // expects new.$$$ gone. Names match without regard to case, the LONGSO~1.VXM target reaches
    // the long-named host file, and a replaced file keeps its host spelling.
    const Case cases[] = {
        {"to a free name",
         "music\\new.$$$",
         "music\\song.vxm",
         true,
         {"Long Song Name.vxm", "Old.VXM", "song.vxm", "Sub"},
         "new",
         "Music/song.vxm"},
        {"over a file, keeping its host name",
         "MUSIC\\NEW.$$$",
         "music\\old.vxm",
         true,
         {"Long Song Name.vxm", "Old.VXM", "Sub"},
         "new",
         "Music/Old.VXM"},
        {"over a long-named file by its alias",
         "C:\\MUSIC\\NEW.$$$",
         "music\\LONGSO~1.VXM",
         true,
         {"Long Song Name.vxm", "Old.VXM", "Sub"},
         "new",
         "Music/Long Song Name.vxm"},
        {"into another directory of the drive",
         "music\\new.$$$",
         "music\\sub\\moved.vxm",
         true,
         {"Long Song Name.vxm", "Old.VXM", "Sub"},
         "new",
         "Music/Sub/moved.vxm"},
        {"from a missing file",
         "music\\none.$$$",
         "music\\song.vxm",
         false,
         {"Long Song Name.vxm", "Old.VXM", "Sub", "new.$$$"},
         "",
         ""},
        {"onto a directory",
         "music\\new.$$$",
         "music\\sub",
         false,
         {"Long Song Name.vxm", "Old.VXM", "Sub", "new.$$$"},
         "",
         ""},
        {"a directory",
         "music\\sub",
         "music\\other",
         false,
         {"Long Song Name.vxm", "Old.VXM", "Sub", "new.$$$"},
         "",
         ""},
        {"to another drive",
         "music\\new.$$$",
         "D:\\song.vxm",
         false,
         {"Long Song Name.vxm", "Old.VXM", "Sub", "new.$$$"},
         "",
         ""},
        {"to a name DOS refuses",
         "music\\new.$$$",
         "music\\a*b.vxm",
         false,
         {"Long Song Name.vxm", "Old.VXM", "Sub", "new.$$$"},
         "",
         ""},
    };
    for (const Case& c : cases) {
        TempFolder drive;
        DosConfig config = configWithDriveC(drive.path());
        // The second drive is backed by OtherDrive, a subfolder of this same temporary folder, so
        // the cross-drive case has a real drive to aim at and the last check can see that nothing
        // landed there.
        config.drives[3] = Drive::folder(drive.folder("OtherDrive"));
        start(std::move(config));
        // The files are made after start, so rename has to find them on the host as they are at
        // the time of the call.
        drive.file("Music/new.$$$", "new");
        drive.file("Music/Old.VXM", "old");
        drive.file("Music/Long Song Name.vxm", "long");
        drive.folder("Music/Sub");

        EXPECT_EQ(dos->rename(c.from, c.to), c.renamed) << c.what;
        EXPECT_EQ(drive.hostNames("Music"), c.hostNamesAfter) << c.what;
        // Failing cases leave movedTo empty, so the destination is read only on success.
        if (c.renamed) {
            EXPECT_EQ(drive.read(c.movedTo), c.movedContent) << c.what;
        }
        EXPECT_TRUE(drive.hostNames("OtherDrive").empty()) << c.what;
    }
}

// Remove matches names case-insensitively, reports false for a name already removed and refuses a
// directory, which stays behind as the only host entry.
TEST_F(DosRename, RemoveDeletesFilesOnly) {
    folder.file("song.vxm");
    folder.folder("Sub");
    EXPECT_TRUE(dos->remove("SONG.VXM"));
    EXPECT_FALSE(dos->remove("song.vxm"));  // gone already
    EXPECT_FALSE(dos->remove("sub"));
    EXPECT_EQ(folder.hostNames(), std::set<std::string>{"Sub"});
}

}  // namespace
}  // namespace vx::test
