/*
 * Tests the conversion of the 'sadt' file format into the tracker's Song. Single three-byte events
 * become Event values, and the file's tempo becomes a play rate. Whole files are converted into
 * instruments, names, order table and patterns, with tracks placed by a track table and the play
 * rate written as a command into the first ordered pattern. GuardedSong wraps the song with guard
 * bytes, so any write outside it shows. Cut and deliberately broken files must convert as if
 * zero-filled and stay within the song's ranges.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/sadt_format.h"
#include "modules/guarded_song.h"
#include "modules/module_properties.h"
#include "sadt_fixture.h"

namespace vx {
namespace {

using test::GuardedSong;
using test::SadtFile;

// Byte 0 holds the note value shifted left one bit, with the instrument's fifth bit as its low
// bit. The high nibble of byte 1 holds the instrument's low four bits, and its low nibble holds
// the command. Byte 2 is the parameter.
Event convert(uint8_t b0, uint8_t b1, uint8_t b2) {
    const uint8_t bytes[3] = {b0, b1, b2};
    return convertSadtEvent(bytes);
}

struct NoteCase {
    int noteValue;
    uint8_t note, octave;
};

// Value n ≥ 1 becomes note (n − 1) % 12 + 1 in octave (n − 1) / 12. For example, 50 gives note 2
// in octave 4, and 24 gives note 12 in octave 1. Value 0 stays empty.
TEST(SadtEvent, NoteValuesCountTwelvePerOctaveWithHEndingEach) {
    const NoteCase cases[] = {
        {0, 0, 0},  {1, 1, 0},   {11, 11, 0}, {12, 12, 0}, {13, 1, 1},  {24, 12, 1},
        {50, 2, 4}, {95, 11, 7}, {96, 12, 7}, {97, 0, 0},  {127, 0, 0},  // above H of octave 7: no octave holds them,
                                                                         // the note is dropped
    };
    for (const NoteCase& c : cases) {
        SCOPED_TRACE("n = " + std::to_string(c.noteValue));
        // Instrument 5 and a slide ride along and must survive whatever the note does.
        const Event e = convert(uint8_t(c.noteValue << 1), 0x51, 0x07);
        EXPECT_EQ(e, (Event{c.note, c.octave, 5, 1, 7}));
    }
}

struct InstrumentCase {
    uint8_t b0, b1;
    uint8_t instrument;
};

// The instrument is (b0 & 1) << 4 | b1 >> 4. For example, 0x19 and 0xA0 give 16 + 10 = 26, while
// bits 7..1 of 0x19 still give note value 12.
TEST(SadtEvent, TheInstrumentTakesItsFifthBitFromTheNoteByte) {
    const InstrumentCase cases[] = {
        {0x00, 0x10, 1},  {0x00, 0xF0, 15}, {0x01, 0x00, 16},
        {0x01, 0x10, 17}, {0x19, 0xA0, 26},  // with note value 12 beside the fifth bit
        {0x01, 0xB0, 0},  {0x01, 0xF0, 0},   // 27 and 31 are not in the song
    };
    for (const InstrumentCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.b0) + "/" + std::to_string(c.b1));
        EXPECT_EQ(convert(c.b0, c.b1, 0).instrument, c.instrument);
    }
    EXPECT_EQ(convert(0x19, 0xA0, 0).note, 12);
}

struct CommandCase {
    uint8_t command, parameter;
    uint8_t expectedCommand, expectedParameter;
};

// Byte 1 is 0x30 | command, so each result must also keep instrument 3. Arpeggio turns each hex
// digit into a decimal digit capped at 9 (0x5C gives 59). Slides and portamenti are capped at 99,
// set-volume at 63. Jumps and breaks pass unchanged. For command 15, parameters up to 32 pass
// through, and larger ones become two fifths of their value, rounded down (125 gives 50, 255 gives
// 102).
TEST(SadtEvent, CommandsBecomeTheirCounterpartsOrNothing) {
    const CommandCase cases[] = {
        {0, 0x37, 0, 37},  {0, 0x5C, 0, 59},  {0, 0xFF, 0, 99},  {0, 0x00, 0, 0},   {1, 0x20, 1, 32},
        {1, 0xC8, 1, 99},  {2, 0x63, 2, 99},  {2, 0x05, 2, 5},   {3, 0x10, 8, 16},  {3, 0xFF, 8, 99},
        {5, 0x42, 8, 66},  {5, 0x64, 8, 99},  {4, 0x33, 0, 0},   {6, 0x33, 0, 0},   {7, 0x33, 0, 0},
        {8, 0x33, 0, 0},   {9, 0x33, 0, 0},   {14, 0x33, 0, 0},  {10, 0x30, 9, 23}, {10, 0x0B, 9, 39},
        {10, 0x03, 9, 33}, {10, 0xF4, 9, 29}, {10, 0x00, 9, 30}, {11, 0x05, 5, 5},  {11, 0xC8, 5, 200},
        {12, 0x20, 4, 32}, {12, 0x40, 4, 63}, {12, 0xFF, 4, 63}, {13, 0x10, 6, 16}, {13, 0x80, 6, 128},
        {15, 6, 7, 6},     {15, 31, 7, 31},   {15, 32, 7, 32},   {15, 125, 7, 50},  {15, 250, 7, 100},
        {15, 255, 7, 102}, {15, 0, 7, 0},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE("command " + std::to_string(c.command) + " parameter " + std::to_string(c.parameter));
        const Event e = convert(0, uint8_t(0x30 | c.command), c.parameter);
        EXPECT_EQ(e.command, c.expectedCommand);
        EXPECT_EQ(e.parameter, c.expectedParameter);
        EXPECT_EQ(e.instrument, 3);
    }
}

// Tempo × 2 / 5, rounded down, then clamped. For example, 82 gives 32.8, so 32, and 83 gives 33.2,
// so 33. 249 gives 99.6, so 99, and anything larger also gives 99.
TEST(SadtPlayRate, TwoFifthsOfTheTempoWithin32And99) {
    const std::pair<uint16_t, uint8_t> cases[] = {{125, 50}, {50, 32},  {0, 32},   {82, 32},   {83, 33},
                                                  {247, 98}, {249, 99}, {300, 99}, {65535, 99}};
    for (const auto& [tempo, rate] : cases) {
        SCOPED_TRACE(tempo);
        EXPECT_EQ(sadtPlayRate(tempo), rate);
    }
}

// Every event of the song that is not empty, as (pattern, row, track).
std::vector<std::tuple<int, int, int>> filledCells(const Song& song) {
    std::vector<std::tuple<int, int, int>> cells;
    for (int p = 0; p < kPatternCount; ++p)
        for (int r = 0; r < kRowsPerPattern; ++r)
            for (int k = 0; k < kTrackCount; ++k)
                if (!(song.event(p, r, k) == Event{}))
                    cells.emplace_back(p, r, k);
    return cells;
}

TEST(SadtSong, InstrumentRegistersGoToTheirCellsAndNamesLoseTheirFirstByte) {
    SadtFile file;
    // Instrument records are numbered from 0, so record 2 is instrument 3. Its bytes run 0x11,
    // 0x22, … up to 0xFF. The first eleven go to the registers in the order checked below,
    // starting with C0h.
    const size_t record = sadt_layout::kInstruments + 2 * sadt_layout::kInstrumentBytes;  // instrument 3
    for (int i = 0; i < 15; ++i)
        file.bytes[record + size_t(i)] = uint8_t(0x11 * (i + 1));
    const char name[] = "#Bass drum   no.9!";  // 17 bytes read: the '#' is skipped, the '!' is beyond
    std::memcpy(file.bytes.data() + sadt_layout::kNames + 2 * sadt_layout::kNameBytes, name, 18);
    std::memcpy(file.bytes.data() + sadt_layout::kNames + 25 * sadt_layout::kNameBytes, "xLast", 5);
    GuardedSong g;

    convertSadtSong(file.bytes, g.song);

    const Instrument& i3 = g.song.instrument(3);
    EXPECT_EQ(i3.registers[kC0], 0x11);
    EXPECT_EQ(i3.registers[kMod20], 0x22);
    EXPECT_EQ(i3.registers[kCar20], 0x33);
    EXPECT_EQ(i3.registers[kMod60], 0x44);
    EXPECT_EQ(i3.registers[kCar60], 0x55);
    EXPECT_EQ(i3.registers[kMod80], 0x66);
    EXPECT_EQ(i3.registers[kCar80], 0x77);
    EXPECT_EQ(i3.registers[kModE0], 0x88);
    EXPECT_EQ(i3.registers[kCarE0], 0x99);
    EXPECT_EQ(i3.registers[kMod40], 0xAA);
    EXPECT_EQ(i3.registers[kCar40], 0xBB);
    EXPECT_EQ(std::memcmp(i3.name,
                          "Bass\xFF"
                          "drum\xFF\xFF\xFFno.9\xFF\xFF\xFF\xFF\xFF\xFF\xFF",
                          23),
              0);
    EXPECT_EQ(std::memcmp(g.song.instrument(26).name, "Last", 4), 0);
    // A name of zeros stays zeros (only blanks become the name blank); the tail keeps the reset's FFh.
    const Instrument& i1 = g.song.instrument(1);
    EXPECT_EQ(i1.name[0], 0);
    EXPECT_EQ(i1.name[15], 0);
    EXPECT_EQ(i1.name[16], kNameBlank);
    EXPECT_EQ(i1.name[22], kNameBlank);
}

// Lengths are clamped to the range 1 to 128. Order entries are read beyond the length, and any
// entry above 63 becomes pattern 0.
TEST(SadtSong, OrderTableAndLengthAreTakenAndKeptPlayable) {
    struct Case {
        const char* what;
        std::initializer_list<uint8_t> order;
        uint8_t length, expectedLength;
        std::vector<uint8_t> expectedOrder;
    } cases[] = {
        {"as stored", {3, 7, 2}, 3, 3, {3, 7, 2, 0}},
        {"entries beyond the length kept", {1, 2, 9, 12}, 2, 2, {1, 2, 9, 12}},
        {"pattern numbers above 63 become 0", {5, 64, 200, 63}, 4, 4, {5, 0, 0, 63}},
        {"length 0 becomes 1", {4}, 0, 1, {4}},
        {"length above 128 becomes 128", {4}, 200, 128, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SadtFile file;
        file.order(c.order, c.length);
        GuardedSong g;
        convertSadtSong(file.bytes, g.song);
        EXPECT_EQ(g.song.songLength, c.expectedLength);
        EXPECT_EQ(std::vector<uint8_t>(g.song.orderTable, g.song.orderTable + c.expectedOrder.size()), c.expectedOrder);
    }
}

TEST(SadtSong, TheTrackTablePlacesEachTrackInItsPatternAndChannel) {
    // assign(pattern, channel, track) writes a track table entry. Track 0 and tracks 129 and 255
    // name nothing, so their cells stay empty. Tempo 0 gives rate 32, and since channel 0 of
    // pattern 0's row 0 has a command, the rate goes to channel 1.
    SadtFile file(130);  // room for a track 129, which the table must not reach
    file.patterns(3).tempo(0);
    file.event(129, 7, 30, 1, 0, 0);
    file.event(1, 0, 13, 1, 1, 4).event(1, 63, 24, 2, 1, 5);
    file.event(2, 10, 40, 3, 12, 0x20);
    file.event(3, 32, 60, 4, 3, 9);
    file.assign(0, 0, 1).assign(0, 8, 2).assign(1, 4, 1).assign(2, 2, 3);
    file.assign(1, 5, 0).assign(1, 6, 129).assign(2, 8, 255);  // name no track
    GuardedSong g;

    convertSadtSong(file.bytes, g.song);

    const std::vector<std::tuple<int, int, int>> expected = {{0, 0, 0}, {0, 0, 1},  {0, 10, 8}, {0, 63, 0},
                                                             {1, 0, 4}, {1, 63, 4}, {2, 32, 2}};
    EXPECT_EQ(filledCells(g.song), expected);  // (0, 0, 1) holds the play rate
    EXPECT_EQ(g.song.event(0, 0, 0), (Event{1, 1, 1, 1, 4}));
    EXPECT_EQ(g.song.event(0, 0, 1), (Event{0, 0, 0, 7, 32}));
    EXPECT_EQ(g.song.event(0, 63, 0), (Event{12, 1, 2, 1, 5}));
    EXPECT_EQ(g.song.event(0, 10, 8), (Event{4, 3, 3, 4, 32}));
    // Track 3 row 32 has value 60, which is note 12 in octave 4, and file command 3 becomes
    // command 8.
    EXPECT_EQ(g.song.event(2, 32, 2), (Event{12, 4, 4, 8, 9}));
    // The same track in two places: the same contents.
    for (int r = 0; r < kRowsPerPattern; ++r)
        EXPECT_EQ(g.song.event(0, r, 0), g.song.event(1, r, 4));
}

// With one pattern, the table holds 9 entries. assign(1, 0, 1) is entry 9 and is ignored. The
// other places track 1's value 30 (note 6, octave 2) on channel 3.
TEST(SadtSong, OnlyTheFirstPTimesNineTableEntriesAreRead) {
    SadtFile file(1);
    file.patterns(1).event(1, 5, 30, 1, 0, 0).assign(0, 3, 1).assign(1, 0, 1);  // the second is past P x 9
    GuardedSong g;
    convertSadtSong(file.bytes, g.song);
    EXPECT_EQ(g.song.event(0, 5, 3).note, 6);
    EXPECT_EQ(g.song.event(1, 5, 0), Event{});
}

TEST(SadtSong, PatternsBeyond63AreLeftOutWithoutTouchingAnythingElse) {
    // 70 patterns: the track table then runs into the track data, which is read only as far as pattern 63.
    SadtFile file(128);
    // Each of the 630 entries names track i % 128 + 1, and each track's row 63 holds value k % 96
    // + 1. Only the first 64 × 9 = 576 entries may be used.
    file.patterns(70);
    for (int i = 0; i < 70 * 9; ++i)
        file.bytes[sadt_layout::kTrackTable + size_t(i)] = uint8_t(i % 128 + 1);
    for (int k = 1; k <= 128; ++k)
        file.event(k, 63, k % 96 + 1, 1, 0, 0);
    GuardedSong g;
    convertSadtSong(file.bytes, g.song);
    EXPECT_TRUE(g.guardsIntact());
    // Entry 575, the last one read, names track 64, whose row 63 holds note value 65.
    EXPECT_EQ(g.song.event(63, 63, 8), (Event{5, 5, 1, 0, 0}));
}

TEST(SadtSong, ThePlayRateGoesIntoTheFirstFreeTrackOfRowZeroOfTheFirstOrderedPattern) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, Event>> row0;  // what tracks 0..8 of row 0 of pattern 5 hold before
        int rateTrack;                            // -1: no track is free
    } cases[] = {
        {"empty row", {}, 0},
        {"a note without command counts as free", {{0, Event{1, 2, 3, 0, 0}}}, 0},
        {"an arpeggio is not free", {{0, Event{0, 0, 0, 0, 9}}, {1, Event{0, 0, 0, 1, 0}}}, 2},
        {"a speed command in front does not stop the scan", {{0, Event{0, 0, 0, 7, 3}}}, 1},
        {"all nine busy",
         {{0, Event{0, 0, 0, 1, 1}},
          {1, Event{0, 0, 0, 1, 1}},
          {2, Event{0, 0, 0, 1, 1}},
          {3, Event{0, 0, 0, 1, 1}},
          {4, Event{0, 0, 0, 1, 1}},
          {5, Event{0, 0, 0, 1, 1}},
          {6, Event{0, 0, 0, 1, 1}},
          {7, Event{0, 0, 0, 1, 1}},
          {8, Event{0, 0, 0, 1, 1}}},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SadtFile file(10);
        // Tempo 200 gives rate 80. Order {5, 0} makes pattern 5 the first ordered one. Pattern 0
        // gets an empty track on channel 0, so a rate written there by mistake would be seen.
        file.patterns(6).order({5, 0}, 2).tempo(200);
        for (const auto& [track, e] : c.row0) {
            // Back from the tracker's command to the file's: 0, 1 and 7 (rate 3 = file 15 with 3).
            const int fileCommand = e.command == 7 ? 15 : e.command;
            // The note value is octave × 12 + note. Event{1, 2, …} is written as 25, which
            // converts back to note 1 in octave 2.
            file.event(track + 1, 0, e.octave * 12 + e.note, e.instrument, fileCommand, e.parameter);
            file.assign(5, track, uint8_t(track + 1));
        }
        file.assign(0, 0, 10);  // pattern 0 (an empty track) is not first in the order
        GuardedSong g;

        // The rate is returned even when no track was free to hold it.
        EXPECT_EQ(convertSadtSong(file.bytes, g.song), 80);

        for (int k = 0; k < kTrackCount; ++k) {
            SCOPED_TRACE(k);
            Event expected{};
            for (const auto& [track, e] : c.row0)
                if (track == k)
                    expected = e;
            // The free track keeps its note and instrument, and only its command and parameter
            // become rate 80.
            if (k == c.rateTrack)
                expected.command = 7, expected.parameter = 80;
            EXPECT_EQ(g.song.event(5, 0, k), expected);
            EXPECT_EQ(g.song.event(0, 0, k), Event{});
        }
    }
}

// The same file with every byte from `length` on zero: what a cut file must read as.
std::vector<uint8_t> zeroedFrom(std::vector<uint8_t> bytes, size_t length) {
    std::fill(bytes.begin() + std::ptrdiff_t(length), bytes.end(), uint8_t(0));
    return bytes;
}

TEST(SadtSong, AFileCutAtAnyLengthReadsAsIfTheRestWereZero) {
    SadtFile file(2);
    file.patterns(2).order({1, 0}, 2).tempo(175);
    // Every header and name byte is made nonzero, so each possible cut point removes something
    // that the zeroed copy must match.
    for (size_t i = 5; i < sadt_layout::kNames + 26 * sadt_layout::kNameBytes; ++i)
        file.bytes[i] = uint8_t(i * 7);
    for (int r = 0; r < 64; ++r)
        file.event(1, r, r + 1, r % 31, r % 16, uint8_t(r * 5)).event(2, r, 96 - r, 7, 15, uint8_t(r * 4));
    file.assign(0, 0, 1).assign(1, 8, 2).assign(1, 3, 1);

    // Every length from an empty file to the full one is tried. Both the returned rate and the
    // resulting music must match the zero-filled copy.
    for (size_t length = 0; length <= file.bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(file.bytes.begin(), file.bytes.begin() + std::ptrdiff_t(length));
        GuardedSong fromCut;
        GuardedSong fromZeroed;
        const uint8_t rate = convertSadtSong(cut, fromCut.song);
        ASSERT_EQ(rate, convertSadtSong(zeroedFrom(file.bytes, length), fromZeroed.song));
        ASSERT_TRUE(test::sameMusic(fromCut.song, fromZeroed.song));
        ASSERT_TRUE(fromCut.guardsIntact());
    }
}

// The worst-case header has 65535 patterns, tempo 65535, order entries of 254 and above, length
// 255, and a track table of FFh to the end. The result must still have length 128, patterns below
// 64, and instruments and notes within their ranges.
TEST(SadtSong, DamagedHeadersNeverReachOutsideTheSong) {
    // Every header byte that counts or names something at its worst.
    SadtFile file(128);
    file.patterns(0xFFFF).tempo(0xFFFF).order({255, 254, 64}, 255);
    std::fill(file.bytes.begin() + sadt_layout::kTrackTable, file.bytes.end(), uint8_t(0xFF));
    GuardedSong g;
    convertSadtSong(file.bytes, g.song);
    EXPECT_TRUE(g.guardsIntact());
    EXPECT_EQ(g.song.songLength, 128);
    for (uint8_t entry : g.song.orderTable)
        EXPECT_LT(entry, kPatternCount);
    for (int p = 0; p < kPatternCount; ++p)
        for (int r = 0; r < kRowsPerPattern; ++r)
            for (int k = 0; k < kTrackCount; ++k) {
                const Event e = g.song.event(p, r, k);
                ASSERT_LE(e.instrument, kInstrumentCount);
                ASSERT_LE(e.note, 12);
            }
}

}  // namespace
}  // namespace vx
