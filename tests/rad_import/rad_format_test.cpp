/*
 * Checks the conversion of RAD version 10h data into the tracker's song: single events, the tempo
 * commands added to row 0, whole files built with buildRad, and truncated or damaged files.
 * convertRadEvent turns a note byte, an instrument/command byte and a parameter into an Event.
 * insertTempoCommands puts the rate and speed commands into the first ordered pattern.
 * convertRadSong reads a whole file and reports whether it got to the end and how many instruments
 * and patterns it stored. Each song lives in a GuardedSong, and guardsIntact is checked afterwards
 * to show that nothing was written outside the song.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>

#include "files/rad_format.h"
#include "modules/guarded_song.h"
#include "rad_builder.h"

namespace vx {
namespace {

using test::buildRad;
using test::GuardedSong;
using test::RadFilePlan;

struct EventCase {
    const char* what;
    uint8_t noteByte, instrumentCommandByte, parameter;
    Event expected;  // note, octave, instrument, command, parameter
};

// The cases fit this layout. The note byte holds n in its low nibble, the octave in bits 4 to 6
// and instrument bit 4 in bit 7. The second byte holds the low four instrument bits above the
// command. A converted note is n + 1, except that n = 12 becomes C of the next octave unless that
// would pass octave 7, and n = 13 or 15 clears both note and octave.
TEST(RadEvent, NotesInstrumentsAndCommandsConvert) {
    // The volume slide rows follow one rule. A parameter p up to 50 slides down and is stored as
    // 30 + step; a larger p slides up and is stored as 20 + step with s = p - 50. Step is min(9,
    // (2s mod 256) / 11). For p = 200, s = 150 and 2s = 300 wraps to 44, and 44 / 11 = 4, giving
    // 24.
    const EventCase cases[] = {
        {"n = 1 is C#", 0x21, 0x10, 0, {2, 2, 1, 0, 0}},
        {"n = 11 is H", 0x2B, 0x10, 0, {12, 2, 1, 0, 0}},
        {"n = 12 is C of the next octave", 0x2C, 0x10, 0, {1, 3, 1, 0, 0}},
        {"n = 12 in octave 7 stays on H of octave 7", 0x7C, 0x10, 0, {12, 7, 1, 0, 0}},
        {"n = 15 has no note and octave 0", 0x2F, 0x10, 0, {0, 0, 1, 0, 0}},
        {"n = 13 has no note and octave 0", 0x5D, 0x00, 0, {0, 0, 0, 0, 0}},
        {"n = 0 keeps its octave", 0x20, 0x00, 0, {0, 2, 0, 0, 0}},
        {"instrument bit 4 from the note byte", 0xA1, 0x10, 0, {2, 2, 17, 0, 0}},
        {"instrument 31 becomes 26", 0xA1, 0xF0, 0, {2, 2, 26, 0, 0}},
        {"instrument 26 stays", 0x81, 0xA0, 0, {2, 0, 26, 0, 0}},
        {"slide up", 0x00, 0x01, 12, {0, 0, 0, 1, 12}},
        {"slide up capped at 99", 0x00, 0x01, 150, {0, 0, 0, 1, 99}},
        {"slide down capped at 99", 0x00, 0x02, 255, {0, 0, 0, 2, 99}},
        {"tone portamento", 0x00, 0x03, 7, {0, 0, 0, 8, 7}},
        {"volume", 0x00, 0x0C, 40, {0, 0, 0, 4, 40}},
        {"volume capped at 63", 0x00, 0x0C, 70, {0, 0, 0, 4, 63}},
        {"break capped at 63", 0x00, 0x0D, 64, {0, 0, 0, 6, 63}},
        {"speed", 0x00, 0x0F, 3, {0, 0, 0, 7, 3}},
        {"speed capped at 31", 0x00, 0x0F, 40, {0, 0, 0, 7, 31}},
        {"volume slide 25 is down by 4", 0x00, 0x0A, 25, {0, 0, 0, 9, 34}},
        {"volume slide 50 is down by 9", 0x00, 0x0A, 50, {0, 0, 0, 9, 39}},
        {"volume slide 0 is down by 0", 0x00, 0x0A, 0, {0, 0, 0, 9, 30}},
        {"volume slide 75 is up by 4", 0x00, 0x0A, 75, {0, 0, 0, 9, 24}},
        {"volume slide 51 is up by 0", 0x00, 0x0A, 51, {0, 0, 0, 9, 20}},
        {"volume slide 104 is up by 9", 0x00, 0x0A, 104, {0, 0, 0, 9, 29}},
        {"volume slide 105 stays an upward slide", 0x00, 0x0A, 105, {0, 0, 0, 9, 29}},
        {"volume slide 200 wraps its doubled step", 0x00, 0x0A, 200, {0, 0, 0, 9, 24}},
        {"volume slide 255 stays an upward slide", 0x00, 0x0A, 255, {0, 0, 0, 9, 29}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The command map these cases show: 1 and 2 keep their numbers with a cap of 99, 3 becomes
        // 8, Ch becomes 4 (cap 63), Dh becomes 6 (cap 63), Fh becomes 7 (cap 31) and Ah becomes 9.
        EXPECT_EQ(convertRadEvent(c.noteByte, c.instrumentCommandByte, c.parameter), c.expected);
    }
}

TEST(RadEvent, CommandsWithoutCounterpartAreDroppedWithTheirParameter) {
    for (uint8_t command : {4, 5, 6, 7, 8, 9, 11, 14}) {
        SCOPED_TRACE(int(command));
        // Note byte 31h with 20h gives C# of octave 3 and instrument 2, and these survive; only
        // the command and its parameter become zero.
        EXPECT_EQ(convertRadEvent(0x31, uint8_t(0x20 | command), 55), (Event{2, 3, 2, 0, 0}));
    }
}

struct TempoCase {
    const char* what;
    std::vector<std::pair<int, Event>> rowZero;  // track -> event before
    std::optional<uint8_t> first;
    std::vector<std::pair<int, Event>> changed;  // track -> event after; other tracks unchanged
};

// A track counts as free when its event has no command, even if it holds a note. The first command
// (command 7 carrying the rate, or 0 for the slow timer) goes to the first free track, and the
// second (speed 6 here) goes to the next free one. If a command 7 is met before the first free
// track, the first command is left out but the second is still placed.
TEST(RadTempo, FirstAndSecondCommandGoIntoTheFreeTracksOfRowZero) {
    const Event note{1, 3, 2, 0, 0};
    const Event busy{0, 0, 0, 4, 20};
    const Event speed{0, 0, 0, 7, 3};
    std::vector<std::pair<int, Event>> allBusy;
    for (int track = 0; track < kTrackCount; ++track)
        allBusy.push_back({track, busy});
    const TempoCase cases[] = {
        {"an empty row", {}, 50, {{0, {0, 0, 0, 7, 50}}, {1, {0, 0, 0, 7, 6}}}},
        {"slow timer", {}, 0, {{0, {0, 0, 0, 7, 0}}, {1, {0, 0, 0, 7, 6}}}},
        {"a note with no command is free", {{0, note}}, 50, {{0, {1, 3, 2, 7, 50}}, {1, {0, 0, 0, 7, 6}}}},
        {"busy tracks are passed", {{0, busy}, {1, busy}}, 50, {{2, {0, 0, 0, 7, 50}}, {3, {0, 0, 0, 7, 6}}}},
        {"a command 7 after the free track", {{2, speed}}, 50, {{0, {0, 0, 0, 7, 50}}, {1, {0, 0, 0, 7, 6}}}},
        {"a command 7 before any free track", {{0, speed}}, 50, {{1, {0, 0, 0, 7, 6}}}},
        {"no first command", {}, std::nullopt, {{0, {0, 0, 0, 7, 6}}}},
        {"no free track", allBusy, 50, {}},
    };
    for (const TempoCase& c : cases) {
        SCOPED_TRACE(c.what);
        GuardedSong g;
        // Pattern 5 is made the first ordered pattern, so only its row 0 may change.
        g.song.orderTable[0] = 5;
        for (const auto& [track, e] : c.rowZero)
            g.song.setEvent(5, 0, track, e);
        insertTempoCommands(g.song, c.first, 6);
        for (int track = 0; track < kTrackCount; ++track) {
            // The expected event starts empty, is replaced by the row-zero event for this track,
            // and is then replaced by the changed event if there is one.
            Event expected{};
            for (const auto& [t, e] : c.rowZero)
                if (t == track)
                    expected = e;
            for (const auto& [t, e] : c.changed)
                if (t == track)
                    expected = e;
            EXPECT_EQ(g.song.event(5, 0, track), expected) << "track " << track;
        }
        EXPECT_EQ(g.song.event(0, 0, 0), Event{}) << "only the first ordered pattern";
    }
}

// Row 0 channel 0 and row 1 channel 3 of pattern 1; row 5 channel 12 (no
// such track); the last line is row 63.
const std::vector<uint8_t> kPatternOne = {
    0x00, 0x00, 0x21, 0x1C, 0x20,  // row 0: channel 0, C# oct 2, instrument 1, volume 32
    0x08, 0x31, 0x20,              //        channel 8, C# oct 3, instrument 2
    0x83, 0xA5, 0x00,              //        channel 3 last: F oct 2, instrument 16
    0x01, 0x83, 0x4C, 0x3A, 0x19,  // row 1: channel 3 last, C oct 5, instrument 3, slide down 25
    0x05, 0x8C, 0x41, 0x10,        // row 5: channel 12 last
    0xBF, 0x80, 0x11, 0x1F, 0x02,  // row 63, last line: channel 0 last, instrument 1, speed 2
};

RadFilePlan sampleSpec() {
    RadFilePlan plan;
    // C6h: bit 7 makes buildRad write the description, bit 6 asks for the slow timer, and the low
    // nibble 6 is the speed, as FlagsGiveRateAndSpeedInRowZero checks.
    plan.flags = 0xC6;
    plan.description = "A tune\x01\xFF";
    // Only records 1 and 26 end up stored (instrumentsStored is 2); record 30 does not.
    plan.instruments = {
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {30, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {26, {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B}},
    };
    // 130 has bit 7 set, so the order list ends after its first three entries.
    plan.order = {1, 0, 2, 130, 3};
    // Pattern 31 is one line: row 0 marked last, channel 0 marked last, and C# of octave 1 with
    // instrument 1 and no command, so no parameter byte follows.
    plan.patterns = {{1, kPatternOne}, {31, {0x80, 0x80, 0x11, 0x10}}};
    return plan;
}

TEST(RadSong, ASmallSongConvertsWhole) {
    GuardedSong g;
    const std::vector<uint8_t> file = buildRad(sampleSpec());
    const RadConversion result = convertRadSong(file, g.song);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.instrumentsStored, 2);
    EXPECT_EQ(result.patternsRead, 2);

    // File order: car 20, mod 20, car 40, mod 40, car 60, mod 60, car 80, mod 80, C0, car E0, mod E0.
    const uint8_t expectedA[kInstrumentRegisterCount] = {2, 4, 6, 8, 11, 1, 3, 5, 7, 10, 9};
    EXPECT_TRUE(std::equal(expectedA, expectedA + 11, g.song.instrument(1).registers));
    // Under that layout kCar20 holds file byte 1 (21h) and kModE0 holds file byte 11 (2Bh).
    EXPECT_EQ(g.song.instrument(26).registers[kCar20], 0x21);
    EXPECT_EQ(g.song.instrument(26).registers[kModE0], 0x2B);
    for (int n = 2; n <= 25; ++n)
        EXPECT_EQ(g.song.instrument(n).registers[kCar20], 0) << "instrument " << n;
    EXPECT_EQ(g.song.instrument(1).name[0], 'u') << "names stay unnamed";

    EXPECT_EQ(g.song.songLength, 3);
    EXPECT_EQ(g.song.orderTable[0], 1);
    EXPECT_EQ(g.song.orderTable[1], 0);
    EXPECT_EQ(g.song.orderTable[2], 2);
    EXPECT_EQ(g.song.orderTable[3], 0) << "entries from the first one of 32 on are dropped";

    // Row 0 of pattern 1, the first ordered one, also takes the tempo
    // commands: slow timer (flag 40h) in the first free track, speed 6 next.
    EXPECT_EQ(g.song.event(1, 0, 0), (Event{2, 2, 1, 4, 32}));
    // Track 0 already carries a volume command, so tracks 1 and 2 take the tempo commands. Track
    // 3's F of octave 2 has no command but comes after them.
    EXPECT_EQ(g.song.event(1, 0, 1), (Event{0, 0, 0, 7, 0}));
    EXPECT_EQ(g.song.event(1, 0, 2), (Event{0, 0, 0, 7, 6}));
    EXPECT_EQ(g.song.event(1, 0, 3), (Event{6, 2, 16, 0, 0}));
    EXPECT_EQ(g.song.event(1, 0, 8), (Event{2, 3, 2, 0, 0}));
    // 4Ch is n = 12 in octave 4, which becomes C of octave 5; slide down 25 becomes 34, as in the
    // event table.
    EXPECT_EQ(g.song.event(1, 1, 3), (Event{1, 5, 3, 9, 34}));
    EXPECT_EQ(g.song.event(1, 63, 0), (Event{2, 1, 1, 7, 2}));
    int filled = 0;
    for (int row = 0; row < kRowsPerPattern; ++row)
        for (int track = 0; track < kTrackCount; ++track)
            filled += !(g.song.event(1, row, track) == Event{});
    // Seven events: five in row 0 (channels 0, 3 and 8 plus the two tempo tracks), one in row 1
    // and one in row 63.
    EXPECT_EQ(filled, 7) << "the record of channel 12 is dropped, not stored elsewhere";
    EXPECT_EQ(g.song.event(31, 0, 0), (Event{2, 1, 1, 0, 0}));
    EXPECT_EQ(g.song.event(0, 0, 0), Event{}) << "pattern 0 is absent from the file";
    EXPECT_TRUE(g.guardsIntact());
}

// Bit 6 picks rate 0 instead of 50, and the low nibble is the speed. With no pattern data, row 0
// of pattern 0 holds only these two commands.
TEST(RadSong, FlagsGiveRateAndSpeedInRowZero) {
    struct FlagCase {
        uint8_t flags;
        Event first, second;
    };
    const FlagCase cases[] = {
        {0x46, {0, 0, 0, 7, 0}, {0, 0, 0, 7, 6}},
        {0x06, {0, 0, 0, 7, 50}, {0, 0, 0, 7, 6}},
        {0x0F, {0, 0, 0, 7, 50}, {0, 0, 0, 7, 15}},
        {0x43, {0, 0, 0, 7, 0}, {0, 0, 0, 7, 3}},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(int(c.flags));
        RadFilePlan plan;
        plan.flags = c.flags;
        plan.order = {0};
        GuardedSong g;
        convertRadSong(buildRad(plan), g.song);
        EXPECT_EQ(g.song.event(0, 0, 0), c.first);
        EXPECT_EQ(g.song.event(0, 0, 1), c.second);
        EXPECT_EQ(g.song.event(0, 0, 2), Event{});
    }
}

TEST(RadSong, OrderListsConvertUpToTheFirstUnknownPattern) {
    struct OrderCase {
        const char* what;
        std::vector<uint8_t> order;
        int length;  // entries copied; the song length is at least 1 all the same
    };
    const OrderCase cases[] = {
        {"an entry with bit 7", {0, 1, 2, 130, 3}, 3},
        {"entry 32", {4, 32, 1}, 1},
        {"entry 31 is kept", {31, 31}, 2},
        {"an empty list", {}, 0},
        {"the first entry unknown", {40, 1}, 0},
        {"longer than the order table", std::vector<uint8_t>(200, 7), kOrderTableSize},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        RadFilePlan plan;
        plan.order = c.order;
        GuardedSong g;
        // Preset to 9. When no entry is copied, orderTable[0] keeps this value and the tempo
        // commands land in pattern 9, which is where tempoPattern looks.
        g.song.orderTable[0] = 9;
        convertRadSong(buildRad(plan), g.song);
        EXPECT_EQ(g.song.songLength, std::max(c.length, 1));
        for (int i = 0; i < c.length; ++i)
            EXPECT_EQ(g.song.orderTable[i], c.order[size_t(i)]);
        const int tempoPattern = c.length > 0 ? c.order[0] : 9;
        EXPECT_EQ(g.song.event(tempoPattern, 0, 0).command, 7);
        EXPECT_TRUE(g.guardsIntact());
    }
}

// Every event of a song, in one comparable list.
std::vector<Event> allEvents(const Song& song) {
    // The index is (pattern × rows + row) × tracks + track; AFileCutAnywhereKeepsOnlyWhatItHolds
    // relies on this to find the tempo row.
    std::vector<Event> events;
    for (int p = 0; p < kPatternCount; ++p)
        for (int row = 0; row < kRowsPerPattern; ++row)
            for (int track = 0; track < kTrackCount; ++track)
                events.push_back(song.event(p, row, track));
    return events;
}

TEST(RadSong, AFileCutAnywhereKeepsOnlyWhatItHolds) {
    const std::vector<uint8_t> file = buildRad(sampleSpec());
    GuardedSong whole;
    convertRadSong(file, whole.song);
    const std::vector<Event> wholeEvents = allEvents(whole.song);

    // Every prefix from the flags byte on is shorter than the file, so none may report complete,
    // and everything it yields must match the whole file's result.
    for (size_t cut = rad_layout::kFlagsOffset; cut < file.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> part(file.begin(), file.begin() + std::ptrdiff_t(cut));
        GuardedSong g;
        const RadConversion result = convertRadSong(part, g.song);
        EXPECT_FALSE(result.complete);
        ASSERT_TRUE(g.guardsIntact());
        ASSERT_LE(g.song.songLength, whole.song.songLength);
        // Before the order list the cleared song's single entry 0 remains.
        const bool orderRead = !(g.song.songLength == 1 && g.song.orderTable[0] == 0);
        if (orderRead) {
            for (int i = 0; i < g.song.songLength; ++i)
                EXPECT_EQ(g.song.orderTable[i], whole.song.orderTable[i]);
        }
        for (int n = 1; n <= kInstrumentCount; ++n) {
            const Instrument& got = g.song.instrument(n);
            // An instrument is either untouched (all zero) or written in full; a half-written
            // record fails this check.
            const bool untouched = std::all_of(got.registers, got.registers + 11, [](uint8_t b) { return b == 0; });
            EXPECT_TRUE(untouched || std::equal(got.registers, got.registers + 11, whole.song.instrument(n).registers))
                << "instrument " << n;
        }
        // Every event is the whole file's, or empty; row 0 of the first
        // ordered pattern also holds the tempo commands.
        const std::vector<Event> events = allEvents(g.song);
        // The tempo commands go into row 0 of whichever pattern orderTable[0] names, so those
        // kTrackCount events are skipped.
        const size_t tempoRow = size_t(g.song.orderTable[0]) * kRowsPerPattern * kTrackCount;
        for (size_t i = 0; i < events.size(); ++i) {
            if (i >= tempoRow && i < tempoRow + kTrackCount)
                continue;
            if (!(events[i] == Event{})) {
                ASSERT_EQ(events[i], wholeEvents[i]) << "event " << i;
            }
        }
    }
}

TEST(RadSong, PatternOffsetsOutsideTheFileAndEndlessLinesAreHarmless) {
    RadFilePlan plan;
    plan.order = {0};
    std::vector<uint8_t> file = buildRad(plan);
    // With no instruments and no pattern data, the 64-byte offset table is the end of the file.
    // Each entry is two bytes, low byte first, so pattern n's offset sits at table + 2n.
    const size_t table = file.size() - 64;
    // Pattern 2 far past the end; pattern 3 pointing into its own offset table.
    file[table + 4] = 0xFF;
    file[table + 5] = 0xFF;
    // Pattern 3's offset is the table's own start, so its line data would be read from the offset
    // bytes themselves.
    file[table + 6] = uint8_t(table);
    file[table + 7] = uint8_t(table >> 8);
    GuardedSong g;
    const RadConversion result = convertRadSong(file, g.song);
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(g.guardsIntact());
    EXPECT_EQ(g.song.songLength, 1);
}

// Five byte values are tried at every position from the flags byte on. Each damaged file must
// still give order entries under 32 and instruments no higher than kInstrumentCount.
TEST(RadSong, EveryByteValueInEveryPositionStaysInsideTheSong) {
    const std::vector<uint8_t> file = buildRad(sampleSpec());
    for (size_t at = rad_layout::kFlagsOffset; at < file.size(); ++at)
        for (int value : {0x00, 0x0F, 0x7F, 0x80, 0xFF}) {
            std::vector<uint8_t> damaged = file;
            damaged[at] = uint8_t(value);
            GuardedSong g;
            convertRadSong(damaged, g.song);
            ASSERT_TRUE(g.guardsIntact()) << at << " " << value;
            ASSERT_LE(g.song.songLength, kOrderTableSize);
            for (int i = 0; i < g.song.songLength; ++i)
                ASSERT_LT(g.song.orderTable[i], 32);
            for (const Event& e : allEvents(g.song))
                ASSERT_LE(e.instrument, kInstrumentCount);
        }
}

}  // namespace
}  // namespace vx
