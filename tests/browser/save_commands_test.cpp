/*
 * Checks saving from the browser. putExtension and applyExtension force .vxm onto the filename
 * field. saveTune writes a plain module and savePacked a packed one. Every successful save must
 * read back as the same song, clear the edited flag and appear in the list. A save that cannot
 * create its file must leave the song edited and the folder as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "browser_fixture.h"
#include "files/file_commands.h"
#include "files/module_file.h"
#include "shell/tracker.h"
#include "song_fixture.h"
#include "ui/ui_fixture.h"

namespace vx {
namespace {

using test::BrowserRig;
using test::OwnSong;

struct ExtensionCase {
    const char* name;
    const char* result;
    bool changed;
};

// The name is cut at its first dot, e.g. "a.b.c" becomes "a.vxm". The empty name simply gains
// ".vxm".
const ExtensionCase kExtensionCases[] = {
    {"song", "song.vxm", true},
    {"song.rad", "song.vxm", true},
    {"a.b.c", "a.vxm", true},
    {"averylongnam", "averylon.vxm", true},  // no dot among the first nine: after the eighth
    {"abcdefgh.x", "abcdefgh.vxm", true},
    {"song.VXM", "song.vxm", true},  // compared exactly
    {"song.vxm", "song.vxm", false},
    {"", ".vxm", true},
    {"b.vxmx", "b.vxmx", false},  // only four characters are compared
};

TEST(ApplyExtension, TheExtensionGoesAtTheFirstDotOrEndWithinNineCharacters) {
    for (const ExtensionCase& c : kExtensionCases) {
        SCOPED_TRACE(c.name);
        char name[kTextBytes] = {};
        std::strcpy(name, c.name);
        EXPECT_EQ(putExtension(name, ".vxm"), c.changed);
        EXPECT_STREQ(name, c.result);
    }
}

TEST(ApplyExtension, TheFieldIsRecountedAndItsCursorStaysInTheText) {
    BrowserRig rig;
    Tracker& t = rig.t();
    std::strcpy(t.fields.filename, "ab.cdefghijk");
    // The cursor stands at the end of the 12-character name.
    t.fields.fields[kFilenameField] = {12, 12};
    applyExtension(t, ".vxm");
    EXPECT_STREQ(t.fields.filename, "ab.vxm");
    // After shortening to 6 characters, both length and cursor become 6, so the cursor still lies
    // within the text.
    EXPECT_EQ(t.fields.fields[kFilenameField].length, 6);
    EXPECT_EQ(t.fields.fields[kFilenameField].cursor, 6);
}

struct SaveCase {
    const char* name;
    void (*command)(Tracker&);
    uint8_t parameter;  // of one event; 80h and more cannot be packed
    uint8_t version;
    size_t size;
    const char* message;
    bool marksEnded;
};

// A plain file is 1072 header bytes plus 8 patterns of 64 rows × 9 tracks × 3 bytes = 1728 each.
// The packed size counts 72 two-byte entries, one per track of the eight patterns (8 × 9), before
// the stored track data.
const SaveCase kSaveCases[] = {
    // Patterns 0 to 7, those the order table skips included.
    {"plain", saveTune, 33, kPlainModuleVersion, 1072 + 8 * 1728, "Module has been saved.          ", true},
    // Stored: the empty track (3 bytes), track 0 of 2, 3 and 7 once (6), track 4
    // of each (3 x 7), track 8 of 7 (6): 36 bytes of 13824, 100%.
    {"packed", savePacked, 33, kPackedModuleVersion, 1072 + 72 * 2 + 2 + 36, "Done! Efficiency is about 100%  ", false},
    // Such a song is kept whole in a plain file: the packed coding cannot hold it.
    {"packed, unpackable parameter", savePacked, 0x85, kPlainModuleVersion, 1072 + 8 * 1728,
     "Done! Efficiency is about 0%    ", false},
};

TEST(SaveModule, WritesTheSongThatReadsBackClearsTheEditedFlagAndListsTheFile) {
    for (const SaveCase& c : kSaveCases) {
        SCOPED_TRACE(c.name);
        BrowserRig rig;
        Tracker& t = rig.t();
        test::composeSong(t.song);
        // Pattern 7 row 63 track 8 makes pattern 7 the highest one used, so patterns 0 to 7 are
        // stored. Its parameter decides whether packing is possible.
        t.song.setEvent(7, 63, 8, Event{12, 7, 26, 15, c.parameter});
        t.song.edited = 1;
        // A mark is set, so the check can tell that the plain save ends the marking while the
        // packed saves keep it.
        t.block.markStart = 4;
        std::strcpy(t.fields.filename, "tune");

        c.command(t);

        EXPECT_STREQ(t.fields.filename, "tune.vxm");
        EXPECT_EQ(t.song.edited, 0);
        EXPECT_TRUE(test::statusShows(rig.pc().vga, c.message));
        EXPECT_EQ(t.block.markStart == kNoMark, c.marksEnded);
        const std::vector<uint8_t> file = test::readHostFile(rig.driveC.path() / "tune.vxm");
        ASSERT_GE(file.size(), 1072u);
        EXPECT_EQ(file[1071], c.version);
        EXPECT_EQ(file[933], 7);
        EXPECT_EQ(file.size(), c.size);
        OwnSong back;
        // The file is read back through DOS under its upper-case name and compared with the song
        // for patterns up to 7.
        EXPECT_EQ(loadModuleFile(rig.pc().dos, "TUNE.VXM", back.song).status, ModuleReadStatus::loaded);
        EXPECT_TRUE(test::sameSong(back.song, t.song, 7));
        const auto shown = test::displayedNames(t);
        EXPECT_NE(std::find(shown.begin(), shown.end(), "Tune.vxm"), shown.end());
    }
}

struct FailedSaveCase {
    const char* name;
    const char* field;
};

const FailedSaveCase kFailedSaveCases[] = {
    {"the name is a directory's", "taken"},
    {"no such directory", "nodir\\x"},
};

TEST(SaveModule, ASaveThatCannotCreateItsFileSaysSoAndTheSongStaysEdited) {
    for (const FailedSaveCase& c : kFailedSaveCases) {
        for (auto command : {saveTune, savePacked}) {
            SCOPED_TRACE(c.name);
            BrowserRig rig;
            Tracker& t = rig.t();
            // taken.vxm exists as a directory, so saving "taken" (which becomes taken.vxm) cannot
            // create its file. "nodir\x" names a directory that does not exist.
            std::filesystem::create_directory(rig.driveC.path() / "taken.vxm");
            test::composeSong(t.song);
            t.song.edited = 1;
            std::strcpy(t.fields.filename, c.field);
            command(t);
            EXPECT_TRUE(test::statusShows(rig.pc().vga, "Unable to open file.            "));
            EXPECT_EQ(t.song.edited, 1);
            EXPECT_TRUE(std::filesystem::is_directory(rig.driveC.path() / "taken.vxm"));
            // The folder still holds only the directory taken.vxm, so no file of any kind was left
            // by the failed save.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.driveC.path()),
                                    std::filesystem::directory_iterator()),
                      1);
        }
    }
}

TEST(SaveModule, PackingOneNoteStoresTwoTracksAtFullEfficiency) {
    BrowserRig rig;
    Tracker& t = rig.t();
    // A song whose only content is one note in pattern 0.
    t.song.setEvent(0, 0, 0, Event{1, 4, 1, 0, 0});
    std::strcpy(t.fields.filename, "one");
    savePacked(t);
    EXPECT_TRUE(test::statusShows(rig.pc().vga, "Done! Efficiency is about 100%  "));
    EXPECT_EQ(test::readHostFile(rig.driveC.path() / "one.vxm").size(), 1072u + 29u);
}

}  // namespace
}  // namespace vx
