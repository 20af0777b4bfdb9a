/*
 * Checks RAD import end to end: against RAD songs in a shared test-data folder, through the file
 * loader's status line and its confirmation prompt, and by playing a loaded song through the
 * emulated OPL2 chip. Songs whose version is kRadVersion are converted into a GuardedSong and
 * checked for plausible content; songs of other versions are only checked for the version
 * radVersion reports. playableRad builds a small song with buildRad whose notes and instrument can
 * be traced in the loaded song and in the chip's register log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "browser/browser_fixture.h"
#include "files/file_loader.h"
#include "files/rad_format.h"
#include "modules/guarded_song.h"
#include "platform/keyboard.h"
#include "rad_builder.h"
#include "shell/tracker.h"
#include "support/test_paths.h"
#include "ui/ui_fixture.h"

namespace vx {
namespace {

using test::buildRad;
using test::RadFilePlan;

const std::filesystem::path kSongs = test::sharedTestdata("songs/rad");

struct SharedSong {
    const char* file;
    uint8_t version;
};

// The RAD songs made by others: version 10h converts, version 21h is refused.
const SharedSong kSharedSongs[] = {
    {"Louis G. - OPL3 Groove.rad", 0x21},
    {"Louis G. - Sad-1.rad", 0x21},
    {"Shayde - Canon in D.rad", 0x21},
    {"action.rad", 0x10},
    {"everdark.rad", 0x21},
    {"hannes seifert - hubbard.rad", 0x10},
    {"hannes seifert - neointro.rad", 0x10},
    {"maniac - whittaker cover.rad", 0x10},
    {"phandral - dreaming.rad", 0x10},
    {"phandral - elusive dreams.rad", 0x10},
    {"phandral - spiral.rad", 0x10},
    {"rip4.rad", 0x10},
    {"shiru - ddd_tema.rad", 0x10},
    {"shiru - sunny_forest.rad", 0x10},
    {"shiru - things1.rad", 0x10},
    {"shoot.rad", 0x10},
    {"test_nested_riffs_transpose.rad", 0x21},
    {"unknown - ooahh.rad", 0x10},
    {"unknown - zap.rad", 0x10},
    {"void - terrania.rad", 0x10},
    {"wayne kerr - emag002.rad", 0x10},
    {"wayne kerr - emag005 spectrum.rad", 0x10},
};

TEST(RadSharedSongs, EveryVersionOneSongConvertsWholeAndPlausibly) {
    VX_REQUIRE_TESTDATA(kSongs);
    for (const SharedSong& s : kSharedSongs) {
        SCOPED_TRACE(s.file);
        const std::vector<uint8_t> file = test::readHostFile(kSongs / s.file);
        ASSERT_GT(file.size(), 17u);
        ASSERT_EQ(radVersion(file), s.version);
        // Only kRadVersion songs go on to conversion; the others are checked for their version
        // alone.
        if (s.version != kRadVersion)
            continue;
        test::GuardedSong g;
        const RadConversion result = convertRadSong(file, g.song);
        // rip4.rad is a rip whose pattern 7 runs past the end of the file.
        EXPECT_EQ(result.complete, std::string(s.file) != "rip4.rad");
        EXPECT_TRUE(g.guardsIntact());
        EXPECT_GT(result.instrumentsStored, 0);
        EXPECT_GT(result.patternsRead, 0);
        ASSERT_GE(g.song.songLength, 1);
        int notes = 0;
        // Only patterns named in the order table are scanned. Command 9 (volume slide) is the
        // highest that event conversion produces.
        for (int i = 0; i < g.song.songLength; ++i) {
            ASSERT_LT(g.song.orderTable[i], 32);
            for (int row = 0; row < kRowsPerPattern; ++row)
                for (int track = 0; track < kTrackCount; ++track) {
                    const Event e = g.song.event(g.song.orderTable[i], row, track);
                    notes += e.note != 0;
                    EXPECT_LE(e.instrument, kInstrumentCount);
                    EXPECT_LE(e.command, 9);
                }
        }
        EXPECT_GT(notes, 10) << "the ordered patterns hold notes";
        int speedCommands = 0;
        for (int track = 0; track < kTrackCount; ++track)
            speedCommands += g.song.event(g.song.orderTable[0], 0, track).command == 7;
        EXPECT_GE(speedCommands, 1);
    }
}

// rip4.rad read by hand: flags 07h; instrument 1 is E2 E2 03 0D F4 A4 F6 F6
// 08 00 01; the order list 00 01 81 ... stops at 81h; pattern 0 at B0h begins
// "00 | 00 1C 50 | 01 2C 20 | 82 3C 60" and holds at row 17 "83 3A 6C 28".
TEST(RadSharedSongs, Rip4MatchesItsBytes) {
    VX_REQUIRE_TESTDATA(kSongs / "rip4.rad");
    test::GuardedSong g;
    convertRadSong(test::readHostFile(kSongs / "rip4.rad"), g.song);
    // The file's 11 bytes in stored order: modulator 20h to E0h (E2 0D A4 F6 01), carrier 20h to
    // E0h (E2 03 F4 F6 00), then C0h (08).
    const uint8_t a[kInstrumentRegisterCount] = {0xE2, 0x0D, 0xA4, 0xF6, 0x01, 0xE2, 0x03, 0xF4, 0xF6, 0x00, 0x08};
    EXPECT_TRUE(std::equal(a, a + 11, g.song.instrument(1).registers));
    EXPECT_EQ(g.song.songLength, 2);
    EXPECT_EQ(g.song.orderTable[0], 0);
    EXPECT_EQ(g.song.orderTable[1], 1);
    // 1C 50 is n = 12 of octave 1, so C of octave 2, with instrument 5 and no command. That leaves
    // the track free for the rate, and channel 1 (2C 20) then takes speed 7 from flags 07h.
    EXPECT_EQ(g.song.event(0, 0, 0), (Event{1, 2, 5, 7, 50}));  // C oct 2 with the 50 Hz rate
    EXPECT_EQ(g.song.event(0, 0, 1), (Event{1, 3, 2, 7, 7}));   // and speed 7
    EXPECT_EQ(g.song.event(0, 0, 2), (Event{1, 4, 6, 0, 0}));
    // Channel 3 marked last; 3Ah is n = 10 of octave 3, and 6Ch is instrument 6 with command Ch
    // (volume) and parameter 28h = 40.
    EXPECT_EQ(g.song.event(0, 17, 3), (Event{11, 3, 6, 4, 40}));
}

// A song that sounds: instrument 1 audible, notes on channel 0 every 4 rows.
std::vector<uint8_t> playableRad() {
    RadFilePlan plan;
    // 03h is speed 3, and bit 6 is clear, so the rate is 50.
    plan.flags = 0x03;
    // In file order, carrier 60h and modulator 60h are both F0h, the value the playing test looks
    // for on register 60h; carrier 20h is 01h.
    plan.instruments = {{1, {0x01, 0x01, 0x00, 0x10, 0xF0, 0xF0, 0x77, 0x77, 0x01, 0x00, 0x00}}};
    plan.order = {0};
    std::vector<uint8_t> lines;
    for (int row = 0; row < 64; row += 4) {
        // Bit 7 on row 60 marks the last line. Each line is channel 0 marked last, a note byte of
        // octave 4 with n cycling from 1 to 11, and 10h for instrument 1 with no command, so no
        // parameter byte follows. Row 4 gives n = 2, the Event{3, 4, 1, 0, 0} the loader test
        // expects.
        lines.push_back(uint8_t(row | (row == 60 ? 0x80 : 0)));
        lines.insert(lines.end(), {0x80, uint8_t(0x40 | (1 + row / 4 % 11)), 0x10});
    }
    plan.patterns = {{0, lines}};
    return buildRad(plan);
}

struct LoaderCase {
    const char* what;
    std::vector<uint8_t> contents;
    bool edited;
    bool converts;
    const char* status;
};

TEST(RadImport, TheLoaderConvertsOrRefusesAndShowsWhy) {
    RadFilePlan v2;
    v2.version = 0x21;
    const std::vector<uint8_t> song = playableRad();
    // The status texts are padded to 32 characters. Cut to 12 bytes, the file ends inside the
    // 16-byte signature, so no version is read; cut inside the pattern data, it still loads.
    const LoaderCase cases[] = {
        {"a version 10h song", playableRad(), false, true, "RAD-Module loaded!              "},
        {"version 21h", buildRad(v2), false, false, "Unknown RAD-Module-Version!?    "},
        {"cut before the version", std::vector<uint8_t>(song.begin(), song.begin() + 12), false, false,
         "Unknown RAD-Module-Version!?    "},
        {"cut inside the pattern", std::vector<uint8_t>(song.begin(), song.end() - 5), false, true,
         "RAD-Module loaded!              "},
    };
    for (const LoaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::BrowserRig rig;
        test::writeHostFile(rig.driveC.path() / "tune.rad", c.contents);
        std::strcpy(rig.t().fields.filename, "tune.rad");
        std::strcpy(rig.t().song.name, "Before");
        // Name and order entry 0 are preset so that a refused file can be seen to leave them
        // unchanged.
        rig.t().song.orderTable[0] = 9;
        rig.t().editor.orderPosition = 0;
        loadFile(rig.t());
        EXPECT_TRUE(test::statusShows(rig.pc().vga, c.status));
        if (c.converts) {
            EXPECT_STREQ(rig.t().song.name, "");
            EXPECT_EQ(rig.t().song.orderTable[0], 0);
            EXPECT_EQ(rig.t().song.instrument(1).registers[kCar20], 0x01);
            EXPECT_EQ(rig.t().song.event(0, 4, 0), (Event{3, 4, 1, 0, 0}));
            // A freshly converted song counts as unedited.
            EXPECT_EQ(rig.t().song.edited, 0);
        } else {
            EXPECT_STREQ(rig.t().song.name, "Before");
            EXPECT_EQ(rig.t().song.orderTable[0], 9);
        }
    }
}

TEST(RadImport, AnEditedSongIsKeptUnlessTheUserSaysYes) {
    // With the song marked edited, loading asks first: 'n' keeps the current song and 'y' replaces
    // it with the file.
    for (const char answer : {'n', 'y'}) {
        SCOPED_TRACE(answer);
        test::RunningVorbix run;
        test::writeHostFile(run.folder.path() / "tune.rad", playableRad());
        std::strcpy(run.t().song.name, "Mine");
        run.t().song.edited = 1;
        run.click(500, test::listLineY(0) + 5);  // C: again, so the list shows the file
        run.click(500, test::listLineY(1) + 5);
        run.key(test::keys::character(answer));
        EXPECT_STREQ(run.t().song.name, answer == 'y' ? "" : "Mine");
        EXPECT_EQ(run.t().song.edited, answer == 'y' ? 0 : 1);
    }
}

TEST(RadImport, AClickedRadSongPlaysThroughTheChip) {
    test::RunningVorbix run;
    test::writeHostFile(run.folder.path() / "tune.rad", playableRad());
    run.click(500, test::listLineY(0) + 5);
    run.click(500, test::listLineY(1) + 5);
    ASSERT_TRUE(test::statusShows(run.vga(), "RAD-Module loaded!              "));

    const size_t before = run.host.opl2Log().size();
    // Right Ctrl is held for 100, then released and the emulation runs another 1500, after which
    // play.playing must be FFh and the speed must be 3 from the flags.
    run.host.setShiftFlags(shift::kRightCtrl);
    run.host.runFor(100);
    run.host.setShiftFlags(0);
    run.host.runFor(1500);
    EXPECT_EQ(run.t().play.playing, 0xFF);
    EXPECT_EQ(run.t().play.speed, 3) << "the speed from the flags";
    int keyOns = 0;
    bool instrumentWritten = false;
    const auto& log = run.host.opl2Log();
    for (size_t i = before; i < log.size(); ++i) {
        // Register B0h with bit 20h set counts as a key-on, and register 60h written with F0h
        // shows playableRad's instrument reaching the chip.
        keyOns += log[i].reg == 0xB0 && (log[i].value & 0x20);
        instrumentWritten |= log[i].reg == 0x60 && log[i].value == 0xF0;
    }
    // 50 Hz, speed 3: a note every 12 rows of 60 ms, so 6 in 1.5 s.
    EXPECT_GE(keyOns, 5);
    EXPECT_TRUE(instrumentWritten);
}

}  // namespace
}  // namespace vx
