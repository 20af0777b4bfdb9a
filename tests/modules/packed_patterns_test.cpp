/*
 * Tests the packed pattern form. From these tests a packed section is a map of (H + 1) * 9
 * little-endian 16-bit entries naming, for each track, the lowest track equal to it, then a 16-bit
 * count of stored tracks, then each stored track as its 16-bit number followed by events and run
 * bytes, where 80h + n stands for n empty rows. Writer tests check exact bytes, the map, run
 * coding, efficiency and the fall back to plain files; reader tests hand-build damaged sections
 * and check what lands in the song and in UnpackReport.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/byte_reader.h"
#include "files/module_format.h"
#include "files/packed_patterns.h"
#include "modules/module_fixtures.h"

namespace vx::test {
namespace {

// C (note 1) in octave 3 with instrument A: bytes 00h 10h 16h.
const Event kNote{1, 3, 1, 0, 0};

// 18 map bytes, 2 count bytes and 9 track bytes make 29; storedTrackBytes counts the track numbers
// too: 6 + 3 = 9.
TEST(PackedWriter, CodesOneNoteInTwentyNineBytes) {
    GuardedSong source;
    source.song.setEvent(0, 0, 0, kNote);
    const PackedPatterns packed = packPatterns(source.song, 0);
    const std::vector<uint8_t> expected = {
        0, 0, 1,    0,    1,    0,    1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,  // map: 0, then 1 eight times
        2, 0,                                                              // two tracks stored
        0, 0, 0x00, 0x10, 0x16, 0xBF,                                      // track 0: the note, then 63 empty rows
        1, 0, 0xC0,                                                        // track 1: 64 empty rows
    };
    EXPECT_EQ(hex(packed.bytes), hex(expected));
    EXPECT_EQ(packed.storedTrackBytes, 9u);
    EXPECT_EQ(packed.storedTracks, 2);
    EXPECT_EQ(packingEfficiency(packed.storedTrackBytes, 0), 100);
}

TEST(PackedWriter, StoresOneTrackForEmptyPatterns) {
    GuardedSong source;
    source.song.songLength = 2;
    // Three empty patterns share one stored track: 27 map entries of 0, a count of 1, and track 0
    // as one run of 64 empty rows.
    source.song.orderTable[1] = 2;  // H = 2: 27 tracks, all empty
    const ModuleImage image = writeModule(source.song, ModuleVariant::packed);
    const std::vector<uint8_t> section(image.bytes.begin() + 1072, image.bytes.end());
    ASSERT_EQ(section.size(), 27u * 2 + 2 + 3);
    for (size_t t = 0; t < 27; ++t)
        EXPECT_EQ(u16At(section, t * 2), 0) << t;
    EXPECT_EQ(u16At(section, 54), 1);
    EXPECT_EQ(hex({section.begin() + 56, section.end()}), hex({0, 0, 0xC0}));
}

TEST(PackedWriter, MapsEveryTrackToTheLowestEqualOne) {
    GuardedSong source;
    Song& song = source.song;
    // Pattern 0: tracks 2, 5 and 7 equal; track 3 different. Pattern 1 = pattern 0.
    for (const int track : {2, 5, 7})
        song.setEvent(0, 10, track, kNote);
    song.setEvent(0, 11, 3, kNote);
    // Pattern 1 copies pattern 0, so track 9 + t maps to what track t maps to.
    std::memcpy(song.pattern(1), song.pattern(0), kPatternBytes);
    song.songLength = 2;
    song.orderTable[1] = 1;
    const PackedPatterns packed = packPatterns(song, 1);
    // Empty tracks 0, 1, 4, 6 and 8 map to 0, tracks 5 and 7 to 2, and track 3, whose note sits on
    // another row, to itself.
    const uint16_t expectedMap[18] = {0, 0, 2, 3, 0, 2, 0, 2, 0, 0, 0, 2, 3, 0, 2, 0, 2, 0};
    for (size_t t = 0; t < 18; ++t)
        EXPECT_EQ(u16At(packed.bytes, t * 2), expectedMap[t]) << "track " << t;
    EXPECT_EQ(u16At(packed.bytes, 36), 3);  // tracks 0, 2 and 3
    EXPECT_EQ(packed.storedTracks, 3);
}

TEST(PackedWriter, CodesAlternatingRowsAsSingleRuns) {
    GuardedSong source;
    // Events on odd rows only: each empty even row becomes an 81h run before the next event.
    for (int row = 1; row < 64; row += 2)
        source.song.setEvent(0, row, 0, Event{12, 7, 26, 9, 99});
    const PackedPatterns packed = packPatterns(source.song, 0);
    // Track 0 data starts after 18 map bytes, the 2-byte count and its own 2-byte number; 32 times
    // 81h plus three event bytes make 128.
    const std::vector<uint8_t> track0(packed.bytes.begin() + 20 + 2, packed.bytes.begin() + 20 + 2 + 128);
    std::vector<uint8_t> expected;
    uint8_t event[3];
    Event{12, 7, 26, 9, 99}.encode(event);
    for (int i = 0; i < 32; ++i)
        expected.insert(expected.end(), {0x81, event[0], event[1], event[2]});
    EXPECT_EQ(hex(track0), hex(expected));
    // Track 1 is empty and stored as its number and C0h; row 63 holds an event, so track 0 needs
    // no closing run.
    EXPECT_EQ(packed.storedTrackBytes, 2u + 128 + 2 + 1);
}

TEST(PackedWriter, EfficiencyIsTheShareSavedOverPlainPatterns) {
    struct Case {
        uint32_t storedBytes;
        int highestPattern;
        int efficiency;
    };
    // The cases fit 100 minus stored * 100 / plain truncated, with plain = (H + 1) * 1728 and no
    // result below 0: 881 gives 881 * 100 / 1728 = 50, so 50; 882 gives 51, so 49; 1746 would be
    // negative and gives 0.
    const Case cases[] = {
        {9, 0, 100},  {864, 0, 50}, {881, 0, 50}, {882, 0, 49},    {1727, 0, 1},
        {1728, 0, 0}, {1746, 0, 0}, {3, 63, 100}, {55296, 63, 50}, {110592, 63, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(packingEfficiency(c.storedBytes, c.highestPattern), c.efficiency)
            << c.storedBytes << " bytes for H = " << c.highestPattern;

    // No empty event and no two equal tracks: every track costs 194 bytes, more than plain.
    GuardedSong dense;
    for (int row = 0; row < 64; ++row)
        for (int track = 0; track < 9; ++track)
            dense.song.setEvent(0, row, track, Event{1, 1, uint8_t(track + 1), 1, uint8_t(row)});
    // 9 * 194 = 1746 bytes against 1728 plain, the 1746 case above.
    const ModuleImage image = writeModule(dense.song, ModuleVariant::packed);
    const PackedPatterns packed = packPatterns(dense.song, 0);
    EXPECT_EQ(packed.storedTrackBytes, 9u * 194);
    EXPECT_EQ(image.efficiency, 0);
}

TEST(PackedWriter, WritesAPlainModuleWhenAParameterCannotBePacked) {
    GuardedSong source;
    fillRichSong(source.song, 5, 0x80, 4);
    EXPECT_TRUE(canPackPatterns(source.song, 3));
    // A first event byte of 80h or more would read as a run of empty rows, so this event cannot be
    // packed; the parameters before it were kept below 80h.
    source.song.setEvent(3, 63, 8, Event{0, 0, 0, 7, 0x80});  // command 7 with 128: a real value from an import
    EXPECT_FALSE(canPackPatterns(source.song, 3));
    const ModuleImage image = writeModule(source.song, ModuleVariant::packed);
    EXPECT_TRUE(image.packedRefused);
    // The writer falls back to a plain file rather than failing, and packedRefused tells the
    // caller.
    EXPECT_EQ(image.version, kPlainModuleVersion);
    EXPECT_EQ(image.bytes[1071], 0x10);
    GuardedSong loaded;
    EXPECT_EQ(readModule(image.bytes, loaded.song).status, ModuleReadStatus::loaded);
    EXPECT_TRUE(sameSong(source.song, loaded.song));
}

// A hand-made section for H = 0 unless a test says otherwise.
struct Section {
    std::vector<uint16_t> map;
    std::vector<uint8_t> rest;  // stored count and tracks
    // Map entries go out little-endian, then rest exactly as given.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        for (const uint16_t entry : map)
            out.insert(out.end(), {uint8_t(entry), uint8_t(entry >> 8)});
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }
};

// Each track names itself, so any track not stored stays empty.
std::vector<uint16_t> identityMap(int n) {
    std::vector<uint16_t> map(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t)
        map[size_t(t)] = uint16_t(t);
    return map;
}

TEST(PackedReader, SkipsDamagedDataWithoutLeavingTheSong) {
    struct Case {
        const char* what;
        Section section;
        Event row0Track0;  // what track 0 holds at row 0 afterwards
        Event row63Track1;
        UnpackReport report;
    };
    // In these sections 2Ah 15h 11h is Event{1, 0, 17, 5, 42}, BFh skips 63 rows and C0h 64.
    // damaged marks bytes the reader skipped (a bare 80h, a run past row 63, a track number beyond
    // H, a map entry above its own track) and reading goes on with the next track; endedEarly
    // marks data that stopped short, keeping what was read, such as the lone parameter byte of a
    // cut event. A map entry naming track 0 copies it and is no damage.
    const Case cases[] = {
        {"well formed",
         {identityMap(9), {2, 0, 0, 0, 0x2A, 0x15, 0x11, 0xBF, 1, 0, 0xBF, 0x2A, 0x15, 0x11}},
         Event{1, 0, 17, 5, 42},
         Event{1, 0, 17, 5, 42},
         {false, false}},
        {"run byte 80h is no row",
         {identityMap(9), {1, 0, 0, 0, 0x80, 0x2A, 0x15, 0x11, 0xBF}},
         Event{1, 0, 17, 5, 42},
         Event{},
         {false, true}},
        {"a run past row 63 ends the track",
         {identityMap(9), {2, 0, 0, 0, 0xBF, 0xC0, 1, 0, 0xBF, 0x2A, 0x15, 0x11}},
         Event{},
         Event{1, 0, 17, 5, 42},
         {false, true}},
        {"track number 9 names no track of H = 0",
         {identityMap(9), {2, 0, 9, 0, 0x2A, 0x15, 0x11, 0xBF, 1, 0, 0xBF, 0x2A, 0x15, 0x11}},
         Event{},
         Event{1, 0, 17, 5, 42},
         {false, true}},
        {"track number FFFFh",
         {identityMap(9), {1, 0, 0xFF, 0xFF, 0x2A, 0x15, 0x11, 0xBF}},
         Event{},
         Event{},
         {false, true}},
        {"map entry above its own track",
         {{0, 5, 2, 3, 4, 5, 6, 7, 8}, {1, 0, 5, 0, 0x2A, 0x15, 0x11, 0xBF}},
         Event{},
         Event{},
         {false, true}},
        {"map entry naming track 0",
         {{0, 0, 2, 3, 4, 5, 6, 7, 8}, {1, 0, 0, 0, 0xBF, 0x2A, 0x15, 0x11}},
         Event{},
         Event{1, 0, 17, 5, 42},
         {false, false}},
        {"more stored tracks announced than there are",
         {identityMap(9), {5, 0, 1, 0, 0xBF, 0x2A, 0x15, 0x11}},
         Event{},
         Event{1, 0, 17, 5, 42},
         {true, false}},
        {"an event cut after its first byte",
         {identityMap(9), {1, 0, 1, 0, 0xBF, 0x2A}},
         Event{},
         Event{0, 0, 0, 0, 42},
         {true, false}},
        {"no stored-track count", {identityMap(9), {}}, Event{}, Event{}, {true, false}},
        {"map cut short", {{0, 0, 0}, {}}, Event{}, Event{}, {true, false}},
    };
    for (const Case& c : cases) {
        GuardedSong song;
        const std::vector<uint8_t> bytes = c.section.bytes();
        ByteReader in(bytes);
        // H = 0: only pattern 0 may be written; the loop below checks that patterns 1 to 63 stay
        // zero.
        const UnpackReport report = unpackPatterns(in, 0, song.song);
        EXPECT_TRUE(song.guardsIntact()) << c.what;
        EXPECT_EQ(report.endedEarly, c.report.endedEarly) << c.what;
        EXPECT_EQ(report.damaged, c.report.damaged) << c.what;
        EXPECT_EQ(song.song.event(0, 0, 0), c.row0Track0) << c.what;
        EXPECT_EQ(song.song.event(0, 63, 1), c.row63Track1) << c.what;
        for (int p = 1; p < kPatternCount; ++p)
            ASSERT_TRUE(std::all_of(song.song.pattern(p), song.song.pattern(p) + kPatternBytes,
                                    [](uint8_t b) { return b == 0; }))
                << c.what << ": pattern " << p;
    }
}

TEST(PackedReader, DropsTracksBeyondPattern63) {
    // H = 100: 909 tracks. Track 575 (pattern 63, channel 8) is kept, track 576 read past.
    const int n = 101 * 9;
    Section section{identityMap(n), {2, 0}};
    for (const int t : {575, 576}) {
        section.rest.insert(section.rest.end(), {uint8_t(t), uint8_t(t >> 8), 0x2A, 0x15, 0x11, 0xBF});
    }
    // A map entry beyond pattern 63 pointing at a kept track is no damage either.
    section.map[600] = 575;  // a copy beyond the song
    GuardedSong song;
    const std::vector<uint8_t> bytes = section.bytes();
    ByteReader in(bytes);
    const UnpackReport report = unpackPatterns(in, 100, song.song);
    EXPECT_FALSE(report.damaged);
    EXPECT_FALSE(report.endedEarly);
    // The dropped track's bytes are still consumed, so the reader stops at the end of the section.
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(song.guardsIntact());
    EXPECT_EQ(song.song.event(63, 0, 8), (Event{1, 0, 17, 5, 42}));
}

TEST(PackedReader, NeverInventsEventsInAFileCutShort) {
    GuardedSong source;
    fillRichSong(source.song, 21, 0x80, 3);
    const std::vector<uint8_t> full = writeModule(source.song, ModuleVariant::packed).bytes;
    ASSERT_EQ(full[1071], 0x11);
    // Every cut from the bare header up to the whole packed file.
    for (size_t length = 1072; length <= full.size(); ++length) {
        const std::vector<uint8_t> cut(full.begin(), full.begin() + std::ptrdiff_t(length));
        GuardedSong loaded;
        const ModuleReadResult result = readModule(cut, loaded.song);
        ASSERT_TRUE(loaded.guardsIntact()) << length;
        ASSERT_EQ(bool(result.repairs & kRepairPatternsCutShort), length < full.size()) << length;
        // Cutting alone is reported as cut short, never as damaged packed data.
        ASSERT_EQ(result.repairs & kRepairPackedData, 0) << length;
        // Every byte is the song's own or still empty.
        for (int p = 0; p < kPatternCount; ++p)
            for (size_t at = 0; at < kPatternBytes; ++at) {
                const uint8_t actual = loaded.song.pattern(p)[at];
                ASSERT_TRUE(actual == 0 || actual == source.song.pattern(p)[at])
                    << "length " << length << " pattern " << p;
            }
        if (length == full.size()) {
            EXPECT_TRUE(sameSong(source.song, loaded.song));
        }
    }
}

}  // namespace
}  // namespace vx::test
