/*
 * Checks saving and loading module files through the DOS layer of a DosOnTempFolder fixture and
 * looks at the host folder underneath. Saves can be plain or packed. They must load back into a
 * fresh GuardedSong, report plain patterns through a callback, and replace the file that a DOS
 * name resolves to. A process file size limit makes writes fail partway through, and the old file
 * must survive. Loads that fail must report why and leave the target song as it was.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include "support/file_size_limit.h"

#include <string>
#include <utility>
#include <vector>

#include "dos/dos_fixture.h"
#include "files/module_file.h"
#include "modules/module_fixtures.h"

namespace vx::test {
namespace {

using ModuleFiles = DosOnTempFolder;

using test::FileSizeLimit;

TEST_F(ModuleFiles, SavedModulesLoadBackAsTheSongThatWasSaved) {
    GuardedSong source;
    fillRichSong(source.song, 31, 0x80, 40);
    const std::pair<ModuleVariant, const char*> saves[] = {{ModuleVariant::plain, "plain.vxm"},
                                                           {ModuleVariant::packed, "packed.vxm"}};
    for (const auto& [variant, name] : saves) {
        const ModuleSaveResult saved = saveModuleFile(*dos, name, source.song, variant);
        ASSERT_EQ(saved.status, FileSaveStatus::saved) << name;
        EXPECT_EQ(folder.read(name).size(), saved.image.bytes.size()) << name;
        GuardedSong loaded;
        const ModuleReadResult result = loadModuleFile(*dos, name, loaded.song);
        EXPECT_EQ(result.status, ModuleReadStatus::loaded) << name;
        // The loaded version tells the variant: 10h for plain and 11h for packed.
        EXPECT_EQ(result.version, variant == ModuleVariant::plain ? 0x10 : 0x11) << name;
        EXPECT_TRUE(sameSong(source.song, loaded.song)) << name;
    }
    EXPECT_EQ(folder.hostNames(), (std::set<std::string>{"plain.vxm", "packed.vxm"}));  // no temporary file left
}

TEST_F(ModuleFiles, ReportsEachPlainPatternBeforeWritingIt) {
    GuardedSong source;
    source.song.songLength = 2;
    // With songLength 2 the orders are 0 and 3, so pattern 3 is the highest and the plain save
    // reports patterns 0 to 3, each with 3.
    source.song.orderTable[1] = 3;
    std::vector<std::pair<int, int>> reported;
    const auto record = [&](int pattern, int highest) {
        // The pattern is reported before its bytes go out: the header and the patterns before it are in the file.
        reported.emplace_back(pattern, highest);
    };
    saveModuleFile(*dos, "song.vxm", source.song, ModuleVariant::plain, record);
    EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    reported.clear();
    saveModuleFile(*dos, "song.vxm", source.song, ModuleVariant::packed, record);
    // A packed save reports no patterns.
    EXPECT_TRUE(reported.empty());
}

TEST_F(ModuleFiles, ASaveReplacesTheFileTheNameStandsFor) {
    folder.file("My Long Song Name.vxm", "old long");
    folder.file("Song.vxm", "old song");
    GuardedSong source;
    // MYLONG~1.VXM stands for the long host name and song.vxm matches Song.vxm, so both saves
    // overwrite the existing files under their host names.
    for (const char* name : {"MYLONG~1.VXM", "song.vxm"})
        ASSERT_EQ(saveModuleFile(*dos, name, source.song, ModuleVariant::plain).status, FileSaveStatus::saved) << name;
    EXPECT_EQ(folder.hostNames(), (std::set<std::string>{"My Long Song Name.vxm", "Song.vxm"}));
    // 2800 bytes is the 1072-byte header plus one 1728-byte pattern, the same sizes that make up
    // 1072 + 8 × 1728 below.
    EXPECT_EQ(folder.read("My Long Song Name.vxm").size(), 2800u);
    EXPECT_EQ(folder.read("Song.vxm").size(), 2800u);
}

TEST_F(ModuleFiles, AFailedSaveKeepsTheFileThatWasThere) {
    folder.folder("Music");
    folder.file("Music/keep.vxm", "the old song");
    folder.folder("Music/taken.vxm");
    GuardedSong source;
    fillRichSong(source.song, 2, 0x80, 8);  // about 15 KB plain
    struct Case {
        const char* what;
        const char* name;
        ModuleVariant variant;
        rlim_t fileSizeLimit;
        FileSaveStatus status;
    };
    // Limits of 500 and 5000 bytes fall inside the 1072-byte header and inside the 8 patterns of
    // the 14896-byte plain file.
    const Case cases[] = {
        {"disk full in the header", "music\\keep.vxm", ModuleVariant::plain, 500, FileSaveStatus::writeFailed},
        {"disk full in the patterns", "music\\keep.vxm", ModuleVariant::plain, 5000, FileSaveStatus::writeFailed},
        {"disk full in the packed section", "music\\keep.vxm", ModuleVariant::packed, 1500,
         FileSaveStatus::writeFailed},
        {"the name is a directory", "music\\taken.vxm", ModuleVariant::plain, RLIM_INFINITY,
         FileSaveStatus::cannotReplace},
        {"no such directory", "nowhere\\keep.vxm", ModuleVariant::plain, RLIM_INFINITY, FileSaveStatus::cannotCreate},
    };
    for (const Case& c : cases) {
        FileSaveStatus status;
        {
            // The limit lives only inside this block, so the checks and the next case run without
            // it.
            FileSizeLimit limit(c.fileSizeLimit);
            status = saveModuleFile(*dos, c.name, source.song, c.variant).status;
        }
        EXPECT_EQ(status, c.status) << c.what;
        // Every failure must leave the old file's bytes intact and put no stray entry in Music or
        // in the root.
        EXPECT_EQ(folder.read("Music/keep.vxm"), "the old song") << c.what;
        EXPECT_EQ(folder.hostNames("Music"), (std::set<std::string>{"keep.vxm", "taken.vxm"})) << c.what;
        EXPECT_EQ(folder.hostNames(), (std::set<std::string>{"Music"})) << c.what;
    }
    // With room on the disk the same save goes through.
    EXPECT_EQ(saveModuleFile(*dos, "music\\keep.vxm", source.song, ModuleVariant::plain).status, FileSaveStatus::saved);
    EXPECT_EQ(folder.read("Music/keep.vxm").size(), 1072u + 8 * 1728);
}

TEST_F(ModuleFiles, LoadingTellsWhatTheFileWas) {
    GuardedSong source;
    fillRichSong(source.song, 9, 0x80, 2);
    ASSERT_EQ(saveModuleFile(*dos, "song.vxm", source.song, ModuleVariant::packed).status, FileSaveStatus::saved);
    folder.file("notes.txt", std::string(2000, 'x'));
    std::string newer = folder.read("song.vxm");
    // Writing 12h, one past the packed version, into byte 1071 makes the load report
    // unknownVersion.
    newer[1071] = 0x12;
    folder.file("newer.vxm", newer);

    struct Case {
        const char* name;
        ModuleReadStatus status;
    };
    const Case cases[] = {
        {"missing.vxm", ModuleReadStatus::cannotOpen},
        {"notes.txt", ModuleReadStatus::notModule},
        {"newer.vxm", ModuleReadStatus::unknownVersion},
    };
    for (const Case& c : cases) {
        GuardedSong target;
        fillRichSong(target.song, 4);
        GuardedSong untouched;
        // A twin filled the same way shows that a failed load leaves the target song unchanged.
        fillRichSong(untouched.song, 4);
        EXPECT_EQ(loadModuleFile(*dos, c.name, target.song).status, c.status) << c.name;
        EXPECT_TRUE(sameSong(untouched.song, target.song)) << c.name;
    }

    // The loader has looked at the file before it hands it over: the reader starts from the beginning.
    const int handle = dos->open("song.vxm");
    ASSERT_GE(handle, 0);
    uint8_t signature[10];
    // Reading 10 bytes at 1062 leaves the handle at 1072, yet readModuleFile still loads the whole
    // song.
    ASSERT_TRUE(dos->seek(handle, 1062));
    ASSERT_EQ(dos->read(handle, signature, 10), 10);
    GuardedSong loaded;
    EXPECT_EQ(readModuleFile(*dos, handle, loaded.song).status, ModuleReadStatus::loaded);
    dos->close(handle);
    EXPECT_TRUE(sameSong(source.song, loaded.song));
}

}  // namespace
}  // namespace vx::test
