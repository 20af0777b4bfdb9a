/*
 * Checks convertHscCell, which turns one HSC cell (a note byte N and a command byte E) into a
 * tracker Event, and readHscSong, which fills a Song from an HSC image built by HscImage. The cell
 * tests cover note and octave splitting, instrument changes and command mapping. The song tests
 * import whole images and check the instrument records, the order list and song length, and which
 * patterns get read. They also check the second pass, which carries each channel's instrument and
 * volume into later notes, and the speed and timer events put into the first ordered pattern.
 * Every song test starts from an emptied HscSong, so anything left over shows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/hsc_format.h"
#include "hsc_fixture.h"

namespace vx {
namespace {

using test::HscImage;
using test::HscSong;

// One row of the cell table: the cell's two bytes and the Event convertHscCell must return for
// them, with `what` naming the case in failure messages.
struct CellCase {
    const char* what;
    uint8_t note, command;
    Event expected;  // note, octave, instrument, command, parameter
};

TEST(HscCell, NotesInstrumentChangesAndCommands) {
    // Notes count from 1: N gives note (N-1)%12+1 in octave (N-1)/12, so N = 13 is 12%12+1 = 1 in
    // octave 12/12 = 1, and octaves above 7 are held at 7, so FFh gives 254%12+1 = 3 in octave 7.
    // 7Fh gives no note but keeps its command. N = 80h makes E an instrument number E+1, capped at
    // 26, and takes no command. The other rows pair each E high nibble with the parameter
    // expected, e.g. Fyh is speed y+1.
    const CellCase cases[] = {
        {"empty", 0x00, 0x00, {0, 0, 0, 0, 0}},
        {"N = 1 is C in octave 0", 1, 0x00, {1, 0, 0, 0, 0}},
        {"N = 12 is H in octave 0", 12, 0x00, {12, 0, 0, 0, 0}},
        {"N = 13 is C in octave 1", 13, 0x00, {1, 1, 0, 0, 0}},
        {"N = 96 is H in octave 7", 96, 0x00, {12, 7, 0, 0, 0}},
        {"N = 97 would be octave 8: kept at 7", 97, 0x00, {1, 7, 0, 0, 0}},
        {"N = FFh keeps its note name, octave 7", 0xFF, 0x00, {3, 7, 0, 0, 0}},
        {"7Fh is no note, its command stays", 0x7F, 0x12, {0, 0, 0, 1, 2}},
        {"instrument change to A", 0x80, 0x00, {0, 0, 1, 0, 0}},
        {"instrument change: E is no command", 0x80, 0x04, {0, 0, 5, 0, 0}},
        {"instrument change to Z", 0x80, 25, {0, 0, 26, 0, 0}},
        {"instrument 27 does not exist: Z", 0x80, 26, {0, 0, 26, 0, 0}},
        {"E = 31 would wrap to 0 in five bits: Z", 0x80, 31, {0, 0, 26, 0, 0}},
        {"E = FFh: Z", 0x80, 0xFF, {0, 0, 26, 0, 0}},
        {"break", 0x00, 0x01, {0, 0, 0, 6, 0}},
        {"other 0y commands dropped", 0x00, 0x02, {0, 0, 0, 0, 0}},
        {"slide up", 25, 0x1F, {1, 2, 0, 1, 15}},
        {"slide down", 0x00, 0x23, {0, 0, 0, 2, 3}},
        {"carrier level A0h", 0x00, 0xA0, {0, 0, 0, 3, 90}},
        {"carrier level AFh", 0x00, 0xAF, {0, 0, 0, 3, 10}},
        {"carrier level A8h", 0x00, 0xA8, {0, 0, 0, 3, 40}},
        {"modulator level B0h", 0x00, 0xB0, {0, 0, 0, 3, 9}},
        {"modulator level B8h", 0x00, 0xB8, {0, 0, 0, 3, 4}},
        {"modulator level BFh", 0x00, 0xBF, {0, 0, 0, 3, 1}},
        {"volume C0h", 0x00, 0xC0, {0, 0, 0, 4, 63}},
        {"volume C7h", 0x00, 0xC7, {0, 0, 0, 4, 20}},
        {"volume C8h", 0x00, 0xC8, {0, 0, 0, 4, 18}},
        {"volume CFh", 0x00, 0xCF, {0, 0, 0, 4, 0}},
        {"speed F0h", 0x00, 0xF0, {0, 0, 0, 7, 1}},
        {"speed F5h", 0x00, 0xF5, {0, 0, 0, 7, 6}},
        {"speed FFh", 0x00, 0xFF, {0, 0, 0, 7, 16}},
        {"3yh dropped", 13, 0x35, {1, 1, 0, 0, 0}},
        {"9yh dropped", 0x00, 0x91, {0, 0, 0, 0, 0}},
        {"Dyh dropped", 0x00, 0xD4, {0, 0, 0, 0, 0}},
        {"Eyh dropped", 0x00, 0xE4, {0, 0, 0, 0, 0}},
    };
    // SCOPED_TRACE puts the case name into every failure, so a bad row is named without stopping
    // the rows after it.
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(convertHscCell(c.note, c.command), c.expected);
    }
}

// All 65536 byte pairs are tried so that no input yields a note, octave, instrument or command
// beyond what the tracker holds; ASSERT stops at the first pair out of range and prints both
// bytes.
TEST(HscCell, EveryByteCombinationStaysWithinTheSong) {
    for (int n = 0; n < 256; ++n) {
        for (int e = 0; e < 256; ++e) {
            const Event event = convertHscCell(uint8_t(n), uint8_t(e));
            ASSERT_LE(event.note, 12) << n << " " << e;
            ASSERT_LE(event.octave, 7) << n << " " << e;
            ASSERT_LE(event.instrument, kInstrumentCount) << n << " " << e;
            ASSERT_LE(event.command, 7) << n << " " << e;
        }
    }
}

// Record 0 feeds instrument 1 and record 25 feeds instrument 26, so instrument numbers are record
// numbers plus one. The twelfth byte of each record is EEh, a value no checked register expects,
// so a byte taken from the wrong place stands out.
TEST(HscInstruments, RecordBytesGoToTheirRegistersAndNamesStayUnnamed) {
    HscImage file;
    file.order({0});
    file.instrumentRecord(0, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0xEE});
    file.instrumentRecord(25, {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0xEE});
    file.instrumentRecord(26, {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0xEE});
    HscSong s;
    readHscSong(file.bytes(), s.song);

    struct Where {
        InstrumentByte reg;
        uint8_t fileByte;  // 1st to 11th of the record
    };
    // Each register with the file byte it must come from: record 0 holds 1 to 11, so instrument 1
    // holds fileByte and instrument 26 holds 20h plus it.
    const Where order[] = {{kCar20, 1}, {kMod20, 2}, {kCar40, 3}, {kMod40, 4},  {kCar60, 5}, {kMod60, 6},
                           {kCar80, 7}, {kMod80, 8}, {kC0, 9},    {kCarE0, 10}, {kModE0, 11}};
    for (const Where& w : order) {
        SCOPED_TRACE(int(w.fileByte));
        EXPECT_EQ(s.song.instrument(1).registers[w.reg], w.fileByte);
        EXPECT_EQ(s.song.instrument(26).registers[w.reg], 0x20 + w.fileByte);
    }
    // No record gives a name: every instrument's name must match a default instrument's name byte
    // for byte.
    const Instrument blank = Instrument::defaultInstrument();
    for (int n = 1; n <= kInstrumentCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(std::memcmp(s.song.instrument(n).name, blank.name, sizeof blank.name), 0);
    }
    // Record 27 has no place in the tracker and reaches none.
    for (int n = 2; n <= 25; ++n)
        EXPECT_EQ(std::memcmp(s.song.instrument(n).registers, blank.registers, sizeof blank.registers), 0) << n;
}

// Which patterns hold the marker note that the file puts in every one of its patterns.
std::vector<int> patternsRead(const Song& song) {
    std::vector<int> read;
    for (int p = 0; p < kPatternCount; ++p)
        if (song.event(p, 5, 4).note != 0)
            read.push_back(p);
    return read;
}

// One order-list case. It gives the first entries written (HscImage leaves the rest at FFh), the
// length the import must count, the patterns that must be read, and the order table entries
// expected afterwards.
struct OrderCase {
    const char* what;
    std::vector<uint8_t> order;  // the rest of the 51 entries is FFh
    int songLength;
    std::vector<int> patternsRead;
    std::vector<uint8_t> orderTable;  // the first entries after the import
};

// The length counts entries up to the first one above 49, at most 51. Patterns are read only up to
// the highest counted entry, here also limited by the eight patterns the image holds. In the table
// an FFh entry becomes 0, while other entries, even 60, stay as written. With nothing counted the
// length is still 1 and only pattern 0 is read.
TEST(HscOrderList, SongLengthHighestPatternAndTheOrderTable) {
    // all51 cycles 0, 1, 2 over all 51 entries, so no entry ends the list; last51 puts 5 in the
    // 51st entry to show that this entry still counts, which makes patterns 0 to 5 read.
    std::vector<uint8_t> all51(51);
    for (size_t i = 0; i < all51.size(); ++i)
        all51[i] = uint8_t(i % 3);
    std::vector<uint8_t> last51 = all51;
    last51[50] = 5;
    const OrderCase cases[] = {
        {"ends at FFh", {0, 1, 0, 2, 0xFF, 3}, 4, {0, 1, 2}, {0, 1, 0, 2, 0, 3}},
        {"50 ends, 49 does not", {49, 1, 50, 4}, 2, {0, 1, 2, 3, 4, 5, 6, 7}, {49, 1, 50, 4}},
        {"all 51 entries counted", all51, 51, {0, 1, 2}, {0, 1, 2, 0}},
        {"the 51st entry is counted", last51, 51, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 0}},
        {"patterns after the end are not read", {3, 0xFF, 7}, 1, {0, 1, 2, 3}, {3, 0, 7}},
        {"nothing counted: one entry, pattern 0", {0xFF, 2}, 1, {0}, {0, 2}},
        {"nothing counted, a pattern in range first", {60, 2}, 1, {0}, {60, 2}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each of the eight patterns gets a marker note, N = 13, at row 5 track 4, so patternsRead
        // can tell which ones were read.
        HscImage file(8);
        for (int p = 0; p < 8; ++p)
            file.cell(p, 5, 4, 13, 0);
        file.order(c.order);
        HscSong s;
        s.song.orderTable[60] = 99;  // the entries beyond the 51 read become 0
        readHscSong(file.bytes(), s.song);
        EXPECT_EQ(s.song.songLength, c.songLength);
        EXPECT_EQ(patternsRead(s.song), c.patternsRead);
        for (size_t k = 0; k < c.orderTable.size(); ++k)
            EXPECT_EQ(s.song.orderTable[k], c.orderTable[k]) << k;
        EXPECT_EQ(s.song.orderTable[60], 0);
    }
}

// The image holds three patterns but the order list names four, and the last byte of the image is
// cut off.
TEST(HscPatterns, AShortFileEndsThePatternsAndAPartPatternHasEmptyCellsAfterItsEnd) {
    HscImage file(3);
    file.order({0, 1, 2, 3});
    for (int p = 0; p < 3; ++p) {
        file.cell(p, 0, 4, 13, 0);
        file.cell(p, 63, 8, 14, 0);
    }
    std::vector<uint8_t> bytes = file.bytes();
    bytes.resize(bytes.size() - 1);  // pattern 2 loses the command byte of its last cell
    HscSong s;
    s.song.setEvent(3, 0, 0, Event{5, 5, 5, 0, 0});  // would survive if the song were not emptied
    readHscSong(bytes, s.song);
    // Pattern 3 still counts towards the length: it is below 50 even though the file does not hold
    // it.
    EXPECT_EQ(s.song.songLength, 4);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(s.song.event(p, 0, 4).note, 1);
        // Row 63 channel 8 is the cut cell: N = 14 gives note 2 in octave 1, and with no
        // instrument change the channel plays 9, its own number plus one. The missing command byte
        // leaves command 0.
        EXPECT_EQ(s.song.event(p, 63, 8), (Event{2, 1, 9, 0, 0}));
    }
    // Pattern 3 is in the order list but not in the file.
    for (int row = 0; row < kRowsPerPattern; ++row)
        for (int track = 0; track < kTrackCount; ++track)
            EXPECT_EQ(s.song.event(3, row, track).note, 0);
}

// Follows channel 3 row by row through the second pass, which remembers each channel's last
// instrument change and volume and writes them into later notes.
TEST(HscSecondPass, InstrumentAndVolumeCarryIntoNotes) {
    HscImage file;
    file.order({0});
    // Channel 3: change to E, a note, a note setting volume C8h, a note.
    file.cell(0, 1, 3, 0x80, 0x04).cell(0, 2, 3, 25, 0).cell(0, 3, 3, 25, 0xC8).cell(0, 4, 3, 25, 0);
    // A volume without a note, then a note with a slide keeps its slide.
    file.cell(0, 5, 3, 0, 0xC2).cell(0, 6, 3, 25, 0x13).cell(0, 7, 3, 25, 0);
    // A change of instrument forgets the volume.
    file.cell(0, 8, 3, 0x80, 0x01).cell(0, 9, 3, 25, 0);
    // Channels without a change play their own number; C0h means loudest again.
    file.cell(0, 10, 0, 13, 0).cell(0, 10, 8, 13, 0xCA).cell(0, 11, 8, 13, 0xC0).cell(0, 12, 8, 13, 0);
    HscSong s;
    readHscSong(file.bytes(), s.song);
    struct Expect {
        int row, track;
        Event event;
    };
    // Row 2: N = 25 is note 1 in octave 2, with instrument E (5). Row 3's C8h is volume 18, and
    // row 4 repeats it. Row 5's C2h has no note, so it keeps instrument 0 and sets volume 42; row
    // 7 inherits that volume, while row 6 keeps its own slide. Row 8 changes to B (2) and drops
    // the volume. Track 8's CAh is 13, and C0h gives 63 and ends the carry, so row 12 has no
    // volume.
    const Expect expected[] = {
        {1, 3, {0, 0, 5, 0, 0}},  {2, 3, {1, 2, 5, 0, 0}},  {3, 3, {1, 2, 5, 4, 18}},  {4, 3, {1, 2, 5, 4, 18}},
        {5, 3, {0, 0, 0, 4, 42}}, {6, 3, {1, 2, 5, 1, 3}},  {7, 3, {1, 2, 5, 4, 42}},  {8, 3, {0, 0, 2, 0, 0}},
        {9, 3, {1, 2, 2, 0, 0}},  {10, 0, {1, 1, 1, 0, 0}}, {10, 8, {1, 1, 9, 4, 13}}, {11, 8, {1, 1, 9, 4, 63}},
        {12, 8, {1, 1, 9, 0, 0}},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(testing::Message() << "row " << e.row << " track " << e.track);
        EXPECT_EQ(s.song.event(0, e.row, e.track), e.event);
    }
}

// The second pass takes patterns in order of first appearance (1, then 0, then 3) and converts
// each one once, carrying channel state from one to the next. Pattern 2 is never ordered.
TEST(HscSecondPass, FollowsTheOrderOfFirstAppearanceAndConvertsEachPatternOnce) {
    HscImage file(4);
    file.order({1, 0, 1, 3, 0xFF});
    // Pattern 1 plays first: its change and volume reach pattern 0.
    file.cell(1, 0, 2, 0x80, 0x06).cell(1, 1, 2, 0, 0xC5);
    file.cell(1, 2, 2, 13, 0);
    file.cell(0, 0, 2, 13, 0);
    // Pattern 3 comes after the second pass over pattern 1 would have reset
    // channel 2 (if it ran again): it must still see pattern 0's state.
    file.cell(0, 1, 2, 0x80, 0x07);
    file.cell(1, 3, 2, 0x80, 0x02);  // seen before pattern 0, overridden by pattern 0's change
    file.cell(3, 0, 2, 13, 0);
    // Pattern 2 is read but not ordered: its notes keep no instrument.
    file.cell(2, 0, 2, 13, 0);
    HscSong s;
    readHscSong(file.bytes(), s.song);
    // Pattern 1 row 2 gets instrument G (E = 6) and volume C5h = 28, both carried from rows 0 and
    // 1.
    EXPECT_EQ(s.song.event(1, 2, 2), (Event{1, 1, 7, 4, 28}));
    EXPECT_EQ(s.song.event(0, 0, 2), (Event{1, 1, 3, 0, 0})) << "instrument 3 from pattern 1 row 3, volume reset";
    // Pattern 3 sees pattern 0's change to H (E = 7), because pattern 1's later change is not
    // applied a second time.
    EXPECT_EQ(s.song.event(3, 0, 2), (Event{1, 1, 8, 0, 0}));
    // A pattern that is not ordered gets no carried state, not even the channel's own instrument
    // number.
    EXPECT_EQ(s.song.event(2, 0, 2), (Event{1, 1, 0, 0, 0}));
}

// row0 lists the cells written into row 0 of pattern 2 as a track and an N/E pair; expected lists
// what each of the nine tracks must hold after the import.
struct TempoCase {
    const char* what;
    std::vector<std::pair<int, std::pair<uint8_t, uint8_t>>> row0;  // track, N, E
    std::vector<Event> expected;                                    // tracks 0..8 of row 0
};

// A track is free when its event has no command. Speed 2 goes into the first free track unless a
// speed command stands before it, and the 18.2 Hz timer (command 7, parameter 0) goes into the
// next free track after that. Pattern 2 is the first ordered pattern, so pattern 0 must stay
// untouched.
TEST(HscTempo, SpeedTwoAndTheSlowTimerGoIntoFreeTracksOfTheFirstOrderedPattern) {
    const Event none{};
    const Event speed2{0, 0, 0, 7, 2};
    const Event slowTimer{0, 0, 0, 7, 0};
    const TempoCase cases[] = {
        {"empty row", {}, {speed2, slowTimer, none, none, none, none, none, none, none}},
        {"a note without command is free",
         {{0, {13, 0}}},
         {{1, 1, 1, 7, 2}, slowTimer, none, none, none, none, none, none, none}},
        {"a speed before a free track: no speed inserted",
         {{0, {0, 0xF3}}},
         {{0, 0, 0, 7, 4}, slowTimer, none, none, none, none, none, none, none}},
        {"a free track before the speed gets the speed",
         {{2, {0, 0xF3}}},
         {speed2, slowTimer, {0, 0, 0, 7, 4}, none, none, none, none, none, none}},
        {"busy tracks are skipped",
         {{0, {0, 0x12}}, {1, {0, 0x01}}, {3, {0, 0xC4}}},
         {{0, 0, 0, 1, 2}, {0, 0, 0, 6, 0}, speed2, {0, 0, 0, 4, 33}, slowTimer, none, none, none, none}},
    };
    for (const TempoCase& c : cases) {
        SCOPED_TRACE(c.what);
        HscImage file(3);
        file.order({2, 0});
        for (const auto& [track, cell] : c.row0)
            file.cell(2, 0, track, cell.first, cell.second);
        HscSong s;
        readHscSong(file.bytes(), s.song);
        for (int track = 0; track < kTrackCount; ++track)
            EXPECT_EQ(s.song.event(2, 0, track), c.expected[size_t(track)]) << "track " << track;
        for (int track = 0; track < kTrackCount; ++track)
            EXPECT_EQ(s.song.event(0, 0, track), none);
    }
}

// Every track of row 0 carries command 11h, a slide up of 1, so neither the speed nor the timer
// finds a place and no cell is overwritten.
TEST(HscTempo, ARowWithoutAFreeTrackGetsNothing) {
    HscImage file;
    file.order({0});
    for (int track = 0; track < kTrackCount; ++track)
        file.cell(0, 0, track, 0, 0x11);
    HscSong s;
    readHscSong(file.bytes(), s.song);
    for (int track = 0; track < kTrackCount; ++track)
        EXPECT_EQ(s.song.event(0, 0, track), (Event{0, 0, 0, 1, 1}));
}

}  // namespace
}  // namespace vx
