/*
 * Checks how a file chosen in the browser is recognised and loaded. recogniseFile decides the kind
 * from the filename and from two marks: the first eight bytes and ten bytes at offset 1062.
 * loadFile either replaces the song, resetting editor position, speed and any playback to the
 * start, or loads a file of no song kind into the current instrument while play goes on. A refused
 * file leaves the song and editor state as they were. moduleBytes and withBytes build the test
 * files from a composed song, with bytes patched in.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser_fixture.h"
#include "files/file_loader.h"
#include "screen/status_line.h"
#include "shell/play_commands.h"
#include "shell/tracker.h"
#include "song_fixture.h"
#include "ui/ui_fixture.h"

namespace vx {
namespace {

using test::BrowserRig;
using test::OwnSong;

std::vector<uint8_t> moduleBytes(ModuleVariant variant) {
    OwnSong own;
    test::composeSong(own.song);
    return writeModule(own.song, variant).bytes;
}

// Fills marks the way the recogniser is given them: up to 8 bytes from the start, and up to 10
// from offset 1062 only when the file is longer than that. A shorter file leaves the signature
// bytes untouched.
FileMarks marksOf(const std::vector<uint8_t>& file) {
    FileMarks marks;
    std::memcpy(marks.start, file.data(), std::min<size_t>(8, file.size()));
    if (file.size() > 1062)
        std::memcpy(marks.signature, file.data() + 1062, std::min<size_t>(10, file.size() - 1062));
    return marks;
}

// Overwrites bytes starting at offset at, first growing the file with zero bytes if it is too
// short. For example, withBytes({}, 0, "SAdT") gives just those four bytes.
std::vector<uint8_t> withBytes(std::vector<uint8_t> file, size_t at, const std::string& bytes) {
    if (file.size() < at + bytes.size())
        file.resize(at + bytes.size());
    std::memcpy(file.data() + at, bytes.data(), bytes.size());
    return file;
}

struct KindCase {
    const char* what;
    const char* name;
    std::vector<uint8_t> contents;
    LoadedFileKind kind;
};

// The signature covers offsets 1062 to 1071. A changed byte at 1070 still reads as a module, one
// at 1069 makes an instrument file, and 1071 is the version byte, so 12h gives an unknown module.
TEST(RecogniseFile, TheNameFirstThenTheMarksInTheirOrder) {
    const std::vector<uint8_t> module = moduleBytes(ModuleVariant::plain);
    const std::vector<uint8_t> rad = withBytes({}, 0, "RAD by REALiTY!!");
    // The .hsc name match is exact and lower case, so TUNE.HSC falls through to the RAD mark. SAdT
    // at the start wins over an intact module signature, and three bytes carry no mark at all.
    const KindCase cases[] = {
        {"plain module", "Tune.vxm", module, LoadedFileKind::module},
        {"packed module", "Tune.vxm", moduleBytes(ModuleVariant::packed), LoadedFileKind::module},
        {"ninth signature byte differs", "Tune.vxm", withBytes(module, 1070, "X"), LoadedFileKind::module},
        {"eighth signature byte differs", "Tune.vxm", withBytes(module, 1069, "X"), LoadedFileKind::instrumentFile},
        {"version 12h", "Tune.vxm", withBytes(module, 1071, "\x12"), LoadedFileKind::unknownModule},
        {"RAD", "Tune.rad", rad, LoadedFileKind::radSong},
        {"a RAD song named .hsc", "Tune.hsc", rad, LoadedFileKind::hscSong},
        {"upper-case HSC name is no name match", "TUNE.HSC", rad, LoadedFileKind::radSong},
        {"SAdT before the module signature", "Old.sa2", withBytes(module, 0, "SAdT"), LoadedFileKind::sadtSong},
        {"a short file", "Bass.ins", {1, 2, 3}, LoadedFileKind::instrumentFile},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(recogniseFile(c.name, marksOf(c.contents)), c.kind);
    }
}

struct LoadCase {
    const char* what;
    std::vector<uint8_t> contents;  // empty: no such file
    bool loads;
    const char* status = nullptr;  // what a refusal shows; none: the old status stays
};

TEST(LoadFile, AModuleReplacesTheSongAndAnythingElseLeavesItAlone) {
    const std::vector<uint8_t> module = moduleBytes(ModuleVariant::plain);
    const LoadCase cases[] = {
        {"plain", module, true},
        {"packed", moduleBytes(ModuleVariant::packed), true},
        {"ninth signature byte differs", withBytes(module, 1070, "X"), true},
        {"version 12h", withBytes(module, 1071, "\x12"), false},
        {"no such file", {}, false},
        {"a RAD song of no known version", withBytes({}, 0, "RAD by REALiTY!!"), false,
         "Unknown RAD-Module-Version!?    "},
    };
    OwnSong expected;
    test::composeSong(expected.song);
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        BrowserRig rig;
        Tracker& t = rig.t();
        // Empty contents means no file is written, so loadFile meets a missing file.
        if (!c.contents.empty())
            test::writeHostFile(rig.driveC.path() / "tune.vxm", c.contents);
        // Name, event, position, row and speed are changed first, so a load can be seen to reset
        // them and a refusal to keep them.
        std::strcpy(t.song.name, "Kept");
        t.song.setEvent(9, 1, 1, Event{5, 2, 2, 0, 0});
        t.editor.orderPosition = 5;
        t.editor.row = 20;
        t.play.speed = 3;
        OwnSong before;
        test::copySong(t.song, before.song);
        // The welcome message is shown first, so a refusal without a message of its own must leave
        // it in place.
        showStatus(t, kWelcomeMessage);
        std::strcpy(t.fields.filename, "Tune.vxm");

        loadFile(t);

        if (c.loads) {
            EXPECT_TRUE(test::sameSong(t.song, expected.song, 63));
            EXPECT_TRUE(test::statusShows(rig.pc().vga, "Module has been loaded.         "));
            EXPECT_EQ(t.editor.orderPosition, 0);
            EXPECT_EQ(t.editor.row, 0);
            EXPECT_EQ(t.play.speed, kDefaultSpeed);
        } else {
            EXPECT_TRUE(test::sameSong(t.song, before.song, 63));
            EXPECT_TRUE(test::statusShows(rig.pc().vga, c.status ? c.status : kWelcomeMessage));
            EXPECT_EQ(t.editor.orderPosition, 5);
            EXPECT_EQ(t.play.speed, 3);
        }
    }
}

TEST(LoadFile, AFileOfNoSongKindGoesIntoTheCurrentInstrumentAndPlayGoesOn) {
    BrowserRig rig;
    Tracker& t = rig.t();
    // The expected registers 1 to 11 show how the 12 bytes are reordered: even offsets give
    // registers 1 to 5, odd offsets give 6 to 10, and offset 10 gives the eleventh.
    test::writeHostFile(rig.driveC.path() / "bass.ins", {1, 6, 2, 7, 3, 8, 4, 9, 5, 10, 11, 0});
    test::composeSong(t.song);
    t.editor.currentInstrument = 2;
    playSong(t);
    std::strcpy(t.fields.filename, "Bass.ins");
    loadFile(t);
    const uint8_t registers[kInstrumentRegisterCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(std::memcmp(t.song.instrument(3).registers, registers, sizeof registers), 0);
    // The instrument's name becomes the filename followed by a byte FFh, while the song's own name
    // stays as composed.
    EXPECT_EQ(std::memcmp(t.song.instrument(3).name, "Bass.ins\xFF", 9), 0);
    EXPECT_EQ(std::strcmp(t.song.name, "Browser song"), 0);
    EXPECT_TRUE(t.play.playing);
    stopPlay(t);
}

TEST(LoadFile, ASongThatPlayedPlaysTheNewSongFromItsStartInTheSameMode) {
    for (const PlayMode mode : {PlayMode::Song, PlayMode::Pattern}) {
        SCOPED_TRACE(mode == PlayMode::Song ? "song" : "pattern");
        BrowserRig rig;
        Tracker& t = rig.t();
        test::writeHostFile(rig.driveC.path() / "tune.vxm", moduleBytes(ModuleVariant::plain));
        // The editor stands at order 2 of a 4-order song, so restarting at order 0 and row 0 shows
        // the play was reset by the load rather than kept.
        t.song.songLength = 4;
        t.editor.orderPosition = 2;
        mode == PlayMode::Song ? playSong(t) : playPattern(t);
        std::strcpy(t.fields.filename, "Tune.vxm");
        loadFile(t);
        EXPECT_TRUE(t.play.playing);
        EXPECT_EQ(t.play.playMode, mode);
        EXPECT_EQ(t.play.orderPosition, 0);
        EXPECT_EQ(t.play.row, 0);
        stopPlay(t);
    }
}

}  // namespace
}  // namespace vx
