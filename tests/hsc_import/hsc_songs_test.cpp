/*
 * Imports every HSC song in the shared test data and checks each against its own bytes. It
 * compares instrument 26 with its record and the order table with the list at offset 1536, and
 * checks that patterns above the highest ordered one are empty. It also checks the instruments on
 * notes in ordered patterns and the 18.2 Hz timer in the first ordered pattern. Further tests
 * check song lengths for chosen files, and single events worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/hsc_format.h"
#include "hsc_fixture.h"
#include "modules/guarded_song.h"
#include "support/test_paths.h"

namespace vx {
namespace {

const std::filesystem::path kSongs = test::sharedTestdata("songs/hsc");

// A pattern counts as empty only when every one of its kPatternBytes bytes is zero.
bool patternEmpty(const Song& song, int p) {
    return std::all_of(song.pattern(p), song.pattern(p) + kPatternBytes, [](uint8_t b) { return b == 0; });
}

TEST(HscSongs, EverySongImportsWithItsInstrumentsOrderAndPatterns) {
    VX_REQUIRE_TESTDATA(kSongs);
    int songs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSongs)) {
        // Only names ending in upper-case .HSC are imported here; the count at the end expects 30
        // of them.
        if (entry.path().extension() != ".HSC")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++songs;
        const std::vector<uint8_t> file = test::readWholeFile(entry.path());
        test::GuardedSong guarded;
        Song& song = guarded.song;
        readHscSong(file, song);
        ASSERT_TRUE(guarded.guardsIntact());

        // Instrument 26 (the last read) as its record holds it.
        const uint8_t* record = file.data() + 25 * 12;
        // Records are 12 bytes from offset 0, so instrument 26's record starts at 25 * 12 = 300.
        // Its first and eleventh bytes must be the kCar20 and kModE0 registers.
        EXPECT_EQ(song.instrument(26).registers[kCar20], record[0]);
        EXPECT_EQ(song.instrument(26).registers[kModE0], record[10]);

        // highest tracks the largest pattern number among the entries the song plays; every
        // pattern above it must stay empty.
        int highest = 0;
        for (int i = 0; i < song.songLength; ++i) {
            // The order list follows the 128 records of 12 bytes, at 128 * 12 = 1536.
            EXPECT_EQ(song.orderTable[i], file[1536 + size_t(i)]) << "order entry " << i;
            highest = std::max<int>(highest, song.orderTable[i]);
        }
        // A song shorter than 51 must have stopped on an entry above 49.
        if (song.songLength < 51) {
            EXPECT_GT(file[1536 + song.songLength], 49) << "the song ends at the first entry above 49";
        }

        int notes = 0;
        for (int p = 0; p < kPatternCount; ++p) {
            if (p > highest) {
                EXPECT_TRUE(patternEmpty(song, p)) << "pattern " << p << " is beyond H";
                continue;
            }
            bool ordered = false;
            for (int i = 0; i < song.songLength; ++i)
                ordered |= song.orderTable[i] == p;
            for (int row = 0; row < kRowsPerPattern; ++row)
                for (int track = 0; track < kTrackCount; ++track) {
                    const Event e = song.event(p, row, track);
                    if (e.note == 0)
                        continue;
                    ++notes;
                    // Notes in ordered patterns must carry an instrument from the second pass;
                    // unordered patterns may keep 0.
                    if (ordered) {
                        ASSERT_GE(e.instrument, 1) << "pattern " << p << " row " << row << " track " << track;
                        ASSERT_LE(e.instrument, kInstrumentCount);
                    }
                }
        }
        // More than 50 notes shows that pattern data was actually read.
        EXPECT_GT(notes, 50);
        // The tempo of HSC songs: the 18.2 Hz timer in row 0 of the first ordered pattern.
        bool slowTimer = false;
        for (int track = 0; track < kTrackCount; ++track) {
            const Event e = song.event(song.orderTable[0], 0, track);
            slowTimer |= e.command == 7 && e.parameter == 0;
        }
        EXPECT_TRUE(slowTimer);
    }
    EXPECT_EQ(songs, 30);
}

struct LengthCase {
    const char* file;
    int songLength;
    int firstOrder;
    int highest;
};

// Song lengths read off the order lists by hand (the first FFh ends them).
TEST(HscSongs, SongLengthsAndHighestPatterns) {
    VX_REQUIRE_TESTDATA(kSongs);
    // highest is the largest ordered pattern: it must hold data, and the pattern after it must be
    // empty.
    const LengthCase cases[] = {
        {"1869AFRC.HSC", 9, 0, 3}, {"1869BANK.HSC", 7, 0, 6}, {"1869CHIN.HSC", 11, 0, 3}, {"1869DANG.HSC", 7, 0, 6},
        {"1869JNGL.HSC", 1, 0, 0}, {"1869NEWS.HSC", 4, 0, 3}, {"1869SCOT.HSC", 9, 2, 4},  {"1869USA.HSC", 9, 0, 5},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.file);
        test::HscSong s;
        readHscSong(test::readWholeFile(kSongs / c.file), s.song);
        EXPECT_EQ(s.song.songLength, c.songLength);
        EXPECT_EQ(s.song.orderTable[0], c.firstOrder);
        EXPECT_FALSE(patternEmpty(s.song, c.highest));
        if (c.highest + 1 < kPatternCount) {
            EXPECT_TRUE(patternEmpty(s.song, c.highest + 1));
        }
    }
}

struct SpotCase {
    int pattern, row, track;
    Event event;  // worked out by hand from the file's bytes
};

// 1869JNGL.HSC: record 1 is checked register by register. Row 0 of pattern 0 is checked too, where
// speed 2 and the timer land in tracks 0 and 1 beside their notes.
TEST(HscSongs, Jungle_EventsAndInstrumentByHand) {
    const auto path = kSongs / "1869JNGL.HSC";
    VX_REQUIRE_TESTDATA(path);
    test::HscSong s;
    readHscSong(test::readWholeFile(path), s.song);
    // Record 1: 42 22 08 08 F4 F4 F5 F4 01 00 01.
    const Instrument& a = s.song.instrument(1);
    EXPECT_EQ(a.registers[kCar20], 0x42);
    EXPECT_EQ(a.registers[kMod20], 0x22);
    EXPECT_EQ(a.registers[kCar80], 0xF5);
    EXPECT_EQ(a.registers[kMod80], 0xF4);
    EXPECT_EQ(a.registers[kC0], 0x01);
    EXPECT_EQ(a.registers[kCarE0], 0x00);
    EXPECT_EQ(a.registers[kModE0], 0x01);
    const SpotCase cases[] = {
        {0, 0, 0, {1, 3, 1, 7, 2}},                              // 25h, speed 2 inserted
        {0, 0, 1, {8, 2, 2, 7, 0}},                              // 20h, 18.2 Hz inserted
        {0, 0, 4, {1, 5, 5, 0, 0}},                              // 3Dh
        {0, 0, 7, {0, 0, 0, 0, 0}}, {0, 2, 6, {8, 3, 7, 0, 0}},  // 2Ch
        {0, 1, 7, {5, 3, 8, 0, 0}},                              // 29h
    };
    for (const SpotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " track " << c.track);
        EXPECT_EQ(s.song.event(c.pattern, c.row, c.track), c.event);
    }
}

// CRYSTAL2.HSC: each case lists the cell's bytes beside it. The cases cover instrument changes,
// volumes carried and dropped, level commands, inserted tempo events and a 7Fh cell.
TEST(HscSongs, Crystal_InstrumentChangesVolumesAndLevelsByHand) {
    const auto path = kSongs / "CRYSTAL2.HSC";
    VX_REQUIRE_TESTDATA(path);
    test::HscSong s;
    readHscSong(test::readWholeFile(path), s.song);
    const SpotCase cases[] = {
        {0, 0, 0, {1, 1, 1, 3, 9}},     // 0Dh B0h: modulator level digit 9
        {0, 0, 1, {0, 0, 1, 7, 2}},     // 80h 00h, then speed 2 inserted
        {0, 0, 2, {0, 0, 3, 7, 0}},     // 80h 02h, then 18.2 Hz inserted
        {0, 0, 5, {0, 0, 0, 7, 2}},     // 00h F1h
        {0, 0, 6, {1, 1, 7, 4, 52}},    // 0Dh C1h
        {0, 3, 1, {1, 1, 1, 4, 38}},    // 0Dh C3h
        {0, 5, 1, {1, 2, 1, 4, 38}},    // 19h 00h: volume carried
        {0, 1, 6, {0, 0, 0, 2, 15}},    // 00h 2Fh
        {0, 4, 6, {1, 2, 7, 2, 15}},    // 19h 2Fh: own command, no volume
        {0, 40, 6, {1, 1, 7, 4, 52}},   // 0Dh 00h
        {0, 2, 4, {8, 2, 3, 0, 0}},     // 20h after 80h 02h
        {0, 32, 2, {11, 2, 3, 4, 63}},  // 23h C0h
        {0, 33, 2, {0, 0, 0, 0, 0}},    // 7Fh
    };
    for (const SpotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " track " << c.track);
        EXPECT_EQ(s.song.event(c.pattern, c.row, c.track), c.event);
    }
}

}  // namespace
}  // namespace vx
