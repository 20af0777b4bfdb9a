/*
 * Tests how SAdT files are imported through the tracker's file loader. ImportRig fills a tracker
 * with values an import would not write: the song name "Kept", an event in pattern 9, song length
 * 7, order position 5, play rate 70 and a welcome status. It then names "Tune.sa2" as the file to
 * load, and each test writes bytes to the host drive, calls loadFile and checks the status line,
 * the song and the play state. Synthetic files built with SadtFile cover conversion, rejected
 * versions, playback that goes on, and truncated files. Real songs from the shared test data are
 * compared cell by cell against convertSadtEvent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "browser/browser_fixture.h"
#include "browser/song_fixture.h"
#include "files/file_loader.h"
#include "files/sadt_format.h"
#include "sadt_fixture.h"
#include "screen/status_line.h"
#include "shell/play_commands.h"
#include "support/test_paths.h"
#include "ui/ui_fixture.h"

namespace vx {
namespace {

using test::BrowserRig;
using test::SadtFile;

// Padded to 32 characters, the same width as the loader's messages checked below, so each status
// check compares a whole line.
constexpr char kWelcome[] = "Welcome                         ";

// A tracker holding a song of its own, about to load "Tune.sa2".
struct ImportRig {
    // Every value set here differs from what an import writes, so each test can tell whether a
    // field was replaced or kept.
    ImportRig() {
        Tracker& t = rig.t();
        std::strcpy(t.song.name, "Kept");
        // Pattern 9, row 1, channel 1 (event takes pattern, row, channel). It lies past any
        // pattern the test files hold, so it shows whether the import clears the whole song.
        t.song.setEvent(9, 1, 1, Event{5, 2, 2, 0, 0});
        t.song.songLength = 7;
        t.editor.orderPosition = 5;
        t.play.playRate = 70;
        showStatus(t, kWelcome);
        // loadFile takes the name from this field, while load writes the host file as tune.sa2;
        // the two names differ only in case.
        std::strcpy(t.fields.filename, "Tune.sa2");
    }
    void load(const std::vector<uint8_t>& bytes) {
        // Each call rewrites the same host file, so one rig can load several files in turn.
        test::writeHostFile(rig.driveC.path() / "tune.sa2", bytes);
        loadFile(rig.t());
    }
    Tracker& t() { return rig.t(); }
    bool shows(const char* message) { return test::statusShows(rig.pc().vga, message); }

    BrowserRig rig;
};

// Tempo 150 must give play rate 60. Across these tests the rate is tempo * 2 / 5: 125 gives 50,
// 150 gives 60 and 200 gives 80.
TEST(ImportSadt, ASongReplacesTheOneInMemoryWithItsPlayRate) {
    ImportRig rig;
    Tracker& t = rig.t();
    t.song.edited = 0;
    t.play.speed = 3;
    SadtFile file(1);
    // Order {2, 0} with length 2, three patterns, and track 1 in channel 4 of pattern 2, holding
    // note value 30 with instrument 2, command 12 and parameter 0x20 on row 8.
    file.tempo(150).order({2, 0}, 2).patterns(3).assign(2, 4, 1).event(1, 8, 30, 2, 12, 0x20);

    rig.load(file.bytes);

    EXPECT_TRUE(rig.shows("SAdT-Tune loaded!               "));
    EXPECT_STREQ(t.song.name, "");
    EXPECT_EQ(t.song.songLength, 2);
    // The rig's event in pattern 9 is gone, because the song was cleared before the file was read.
    EXPECT_EQ(t.song.event(9, 1, 1), Event{});
    // Note value 30 becomes the first two fields 6 and 2, that is 2 * 12 + 6. Parameter 0x20
    // arrives as 32.
    EXPECT_EQ(t.song.event(2, 8, 4), (Event{6, 2, 2, 4, 32}));
    // The first ordered pattern, 2, gets command 7 carrying the play rate 60 in row 0, channel 0.
    EXPECT_EQ(t.song.event(2, 0, 0), (Event{0, 0, 0, 7, 60}));
    EXPECT_EQ(std::memcmp(t.song.instrument(2).name, "\0\0", 2), 0);  // the file's (empty) name
    EXPECT_EQ(t.play.playRate, 60);
    // The speed set to 3 above returns to the default.
    EXPECT_EQ(t.play.speed, kDefaultSpeed);
    EXPECT_EQ(t.editor.orderPosition, 0);
    // An import does not mark the song as edited.
    EXPECT_EQ(t.song.edited, 0);
    EXPECT_FALSE(t.play.playing);
}

TEST(ImportSadt, AnotherVersionLeavesEverythingAsItWas) {
    // Version 9 is the one SadtFile writes; these values lie on both sides of it and at the byte's
    // ends.
    for (const uint8_t version : {0, 8, 10, 0xFF}) {
        SCOPED_TRACE(int(version));
        ImportRig rig;
        Tracker& t = rig.t();
        // A full copy of the song from before the load, compared after the refused load.
        test::OwnSong before;
        test::copySong(t.song, before.song);
        SadtFile file(1);
        file.bytes[sadt_layout::kVersion] = version;
        file.assign(0, 0, 1).event(1, 0, 30, 1, 0, 0);

        rig.load(file.bytes);

        EXPECT_TRUE(rig.shows("Unknown SAdT-Module-Version!?   "));
        EXPECT_TRUE(test::sameSong(t.song, before.song, 63));
        EXPECT_EQ(t.play.playRate, 70);
        EXPECT_EQ(t.editor.orderPosition, 5);
    }
}

// Playback that was running before the load continues from order position 0 at the new file's
// rate: tempo 200 gives 80, and the timer divisor follows from that rate.
TEST(ImportSadt, ASongThatPlayedGoesOnWithTheNewSongAtItsRate) {
    ImportRig rig;
    Tracker& t = rig.t();
    playSong(t);
    SadtFile file(1);
    file.tempo(200).assign(0, 0, 1).event(1, 0, 30, 1, 0, 0);
    rig.load(file.bytes);
    EXPECT_TRUE(t.play.playing);
    EXPECT_EQ(t.play.orderPosition, 0);
    EXPECT_EQ(t.play.playRate, 80);
    EXPECT_EQ(t.play.timerDivisor, kPitClockHz / 80);
    // Playback is stopped before the rig goes out of scope.
    stopPlay(t);
}

TEST(ImportSadt, CutFilesLoadWithoutHarm) {
    // Through DOS and the loader: a few lengths around each part of the file.
    SadtFile file(2);
    file.patterns(2).tempo(160).order({1}, 1).assign(1, 0, 1).assign(1, 1, 2);
    for (int r = 0; r < 64; ++r)
        file.event(1, r, r + 1, 1, 0, 0).event(2, r, r + 2, 2, 1, 1);
    // Each length cuts the same two-track file at a different point, from empty up to past the end
    // of track 1's data at offset 2190.
    for (const size_t length : {0, 4, 5, 6, 100, 965, 1097, 1099, 1700, 2190, 2191, 2300, 2382, 2500}) {
        SCOPED_TRACE(length);
        ImportRig rig;
        rig.load({file.bytes.begin(), file.bytes.begin() + std::ptrdiff_t(length)});
        // A file this short ends at or before the version byte and loads nothing, so the song
        // length stays the rig's 7.
        if (length <= sadt_layout::kVersion) {
            // Too short for "SAdT" or for the version.
            EXPECT_EQ(rig.t().song.songLength, 7);
            continue;
        }
        EXPECT_TRUE(rig.shows("SAdT-Tune loaded!               "));
        // A row whose first byte is in the file has its note.
        const int rowsThere = length <= 2190 ? 0 : int(std::min<size_t>(64, (length - 2190 + 2) / 3));
        for (int r = 0; r < 64; ++r)
            EXPECT_EQ(rig.t().song.event(1, r, 0).note != 0, r < rowsThere) << r;
    }
}

// Real songs, as their authors saved them.
struct RealSong {
    const char* file;
    bool loads;
    uint16_t patterns;
    uint8_t length;
};

std::vector<uint8_t> hostBytes(const std::filesystem::path& path) {
    return test::readHostFile(path);
}

TEST(ImportSadtRealSongs, EveryOneLoadsAsItsFileHoldsIt) {
    const auto folder = test::sharedTestdata("songs/sa2");
    VX_REQUIRE_TESTDATA(folder);
    const RealSong songs[] = {
        {"hydra - delta.sa2", false, 5, 7},  // version 8
        {"hydra - rainbow.sa2", true, 9, 17},
        {"hydra - scales.sa2", true, 14, 14},
    };
    for (const RealSong& s : songs) {
        SCOPED_TRACE(s.file);
        const std::vector<uint8_t> bytes = hostBytes(folder / s.file);
        // Every file must reach the track data at offset 2190, or the cell comparison below would
        // read past its end.
        ASSERT_GT(bytes.size(), 2190u);
        ImportRig rig;
        Tracker& t = rig.t();
        rig.load(bytes);
        if (!s.loads) {
            EXPECT_TRUE(rig.shows("Unknown SAdT-Module-Version!?   "));
            EXPECT_STREQ(t.song.name, "Kept");
            continue;
        }
        EXPECT_TRUE(rig.shows("SAdT-Tune loaded!               "));
        EXPECT_EQ(t.song.songLength, s.length);
        // The order table is copied as it stands: 128 bytes from offset 966.
        EXPECT_EQ(std::memcmp(t.song.orderTable, bytes.data() + 966, 128), 0);
        EXPECT_EQ(t.play.playRate, 50);  // both are tempo 125
        // Instrument records are 15 bytes each from offset 5. Bytes 0 and 10 of each record must
        // land in registers kC0 and kCar40.
        for (int n = 1; n <= 26; ++n) {
            const uint8_t* record = bytes.data() + 5 + (n - 1) * 15;
            EXPECT_EQ(t.song.instrument(n).registers[kC0], record[0]) << n;
            EXPECT_EQ(t.song.instrument(n).registers[kCar40], record[10]) << n;
        }
        // Every channel of every pattern holds its track, or nothing; patterns past P nothing.
        int rateCells = 0;
        for (int p = 0; p < kPatternCount; ++p)
            for (int c = 0; c < kTrackCount; ++c) {
                // The track table starts at offset 1612 with 9 channels per pattern. Patterns at
                // or past P count as track 0, which means empty.
                const int track = p < s.patterns ? bytes[1612 + size_t(p * 9 + c)] : 0;
                for (int r = 0; r < kRowsPerPattern; ++r) {
                    const Event e = t.song.event(p, r, c);
                    const Event fromFile =
                        track ? convertSadtEvent(bytes.data() + 2190 + (track - 1) * 192 + r * 3) : Event{};
                    // The one cell allowed to differ is the rate command the import adds in row 0
                    // of the first ordered pattern, and only where the file left that cell without
                    // a command.
                    if (p == t.song.orderTable[0] && r == 0 && e.command == 7 && e.parameter == 50 &&
                        fromFile.command == 0 && fromFile.parameter == 0) {
                        ++rateCells;
                        continue;
                    }
                    ASSERT_EQ(e, fromFile) << p << "/" << r << "/" << c;
                }
            }
        // Exactly one added rate cell per song, whichever channel it falls in.
        EXPECT_EQ(rateCells, 1);
    }
}

TEST(ImportSadtRealSongs, EventsReadByHandFromTheBytes) {
    const auto folder = test::sharedTestdata("songs/sa2");
    VX_REQUIRE_TESTDATA(folder);
    struct Spot {
        const char* file;
        int pattern, row, channel;
        Event expected;
        const char* bytes;
    } spots[] = {
        {"hydra - rainbow.sa2", 0, 0, 0, {3, 2, 1, 0, 0}, "36 10 00"},
        {"hydra - rainbow.sa2", 0, 2, 0, {2, 4, 11, 0, 57}, "64 b0 57: arpeggio 5, 7"},
        {"hydra - rainbow.sa2", 0, 3, 0, {0, 0, 0, 0, 57}, "00 00 57"},
        {"hydra - rainbow.sa2", 0, 4, 4, {9, 3, 10, 4, 56}, "5a ac 38: track 4 twice in pattern 0, volume 56"},
        {"hydra - rainbow.sa2", 0, 4, 3, {9, 3, 10, 4, 56}, "5a ac 38"},
        {"hydra - scales.sa2", 0, 0, 0, {2, 3, 5, 9, 33}, "4c 5a 03: volume down by 3"},
        {"hydra - scales.sa2", 13, 51, 0, {0, 0, 22, 0, 9}, "01 60 09: instrument bit 4 without a note"},
        {"hydra - scales.sa2", 13, 52, 0, {12, 7, 20, 2, 99}, "c1 42 6e: H of octave 7, slide 110 cut to 99"},
        {"hydra - scales.sa2", 13, 58, 0, {0, 0, 0, 0, 0}, "00 09 78: command 9 is dropped"},
    };
    for (const Spot& s : spots) {
        // The trace shows the file's three event bytes and what they stand for.
        SCOPED_TRACE(std::string(s.file) + " " + s.bytes);
        ImportRig rig;
        // Each spot loads its song into a fresh rig.
        rig.load(hostBytes(folder / s.file));
        EXPECT_EQ(rig.t().song.event(s.pattern, s.row, s.channel), s.expected);
    }
}

}  // namespace
}  // namespace vx
