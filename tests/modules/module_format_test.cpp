/*
 * Checks the module writer and reader against the layout these tests pin down: song name at 0 and
 * author at 24, 26 instrument records of 34 bytes from 48, song length L at 932, highest stored
 * pattern H at 933, the 128-entry order table at 934, a nine-byte signature at 1062 and the
 * version at 1071, then H + 1 patterns of 1728 bytes from 1072. Written songs are read back and
 * compared with sameSong; damaged, cut or foreign files go to readModule, and the status, repair
 * flags and resulting song are checked. GuardedSong holds every song, so stray writes show.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/module_format.h"
#include "modules/module_fixtures.h"

namespace vx::test {
namespace {

namespace layout = module_layout;

// Only the bytes are wanted here; the image's version and other fields are checked by other tests.
std::vector<uint8_t> plainFileOf(const Song& song) {
    return writeModule(song, ModuleVariant::plain).bytes;
}

TEST(ModuleWriter, PutsEveryHeaderFieldAtItsOffset) {
    GuardedSong source;
    Song& song = source.song;
    setText(song.name, "My tune");
    setText(song.author, "Me");
    setInstrumentName(song.instruments[1], "Bass");
    for (int r = 0; r < kInstrumentRegisterCount; ++r)
        song.instruments[1].registers[r] = uint8_t(0xB0 + r);
    // With L = 3 only 3, 7 and 2 count toward H, while the 9 and entry 127 are still written as
    // they stand.
    song.songLength = 3;
    const uint8_t order[] = {3, 7, 2, 9};  // the 9 lies beyond the song length
    std::memcpy(song.orderTable, order, sizeof order);
    song.orderTable[127] = 5;

    const std::vector<uint8_t> file = plainFileOf(song);
    ASSERT_GE(file.size(), layout::kHeaderBytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[0])), "My tune");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[24])), "Me");
    // Instrument B is the second 34-byte record: name padded with FFh, then the eleven registers.
    const uint8_t* b = &file[48 + 34];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), 4), "Bass");
    EXPECT_EQ(b[4], 0xFF);
    EXPECT_EQ(b[22], 0xFF);
    // Names take 23 bytes, so registers 0xB0 to 0xBA fill bytes 23 to 33 of the record.
    EXPECT_EQ(b[23], 0xB0);
    EXPECT_EQ(b[33], 0xBA);
    // The last of the 26 records keeps the default name a fresh song gives its instruments.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[48 + 25 * 34]), 7), "unnamed");
    EXPECT_EQ(file[932], 3);  // L
    EXPECT_EQ(file[933], 7);  // H: the 9 beyond L does not count
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 934, file.begin() + 938), std::vector<uint8_t>({3, 7, 2, 9}));
    EXPECT_EQ(file[934 + 127], 5);  // entries beyond L are stored as they are
    // Signature and version follow the order table, which ends at 934 + 128 = 1062.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[1062]), 9), "DrAVeNToR");
    EXPECT_EQ(file[1071], 0x10);
}

// expectedHighest is what the writer must put in H: the highest of the first L order entries and
// of any pattern holding an event.
struct SizeCase {
    const char* what;
    std::vector<uint8_t> order;  // the first entries; L = their count
    int patternWithEvent;        // -1: all patterns empty
    int expectedHighest;
};

TEST(ModuleWriter, StoresPatternsZeroToTheHighestOne) {
    const SizeCase cases[] = {
        {"order 3, 7, 2: patterns 0 to 7, unused ones included", {3, 7, 2}, -1, 7},
        {"only pattern 0", {0}, -1, 0},
        {"a used pattern with events", {0, 1}, 1, 1},
        // A pattern composed but not yet in the order table must not be lost.
        {"an event in pattern 12 beyond the order table", {0, 1}, 12, 12},
        {"an event in pattern 63", {5}, 63, 63},
    };
    // Each case starts from a fresh song, so only the given order entries and the one event can
    // raise H.
    for (const SizeCase& c : cases) {
        GuardedSong source;
        source.song.songLength = uint8_t(c.order.size());
        std::copy(c.order.begin(), c.order.end(), source.song.orderTable);
        // The event goes to the last row of the last track, so it counts however the writer scans
        // a pattern.
        if (c.patternWithEvent >= 0)
            source.song.setEvent(c.patternWithEvent, 63, 8, Event{1, 2, 3, 4, 5});
        const std::vector<uint8_t> file = plainFileOf(source.song);
        EXPECT_EQ(file[933], c.expectedHighest) << c.what;
        // Each pattern image is 1728 bytes: H = 7 gives 1072 + 8 * 1728 = 14896 bytes.
        EXPECT_EQ(file.size(), 1072 + size_t(c.expectedHighest + 1) * 1728) << c.what;

        GuardedSong loaded;
        // Reading back must give the same song, the empty patterns up to H included.
        readModule(file, loaded.song);
        EXPECT_TRUE(sameSong(source.song, loaded.song)) << c.what;
    }
    // The sizes the format is known by.
    GuardedSong song;
    song.song.songLength = 3;
    song.song.orderTable[0] = 3;
    song.song.orderTable[1] = 7;
    song.song.orderTable[2] = 2;
    // 14896 bytes is the H = 7 file and 2800 the H = 0 file.
    EXPECT_EQ(plainFileOf(song.song).size(), 14896u);
    GuardedSong single;
    EXPECT_EQ(plainFileOf(single.song).size(), 2800u);
}

TEST(ModuleFormat, PlainAndPackedRoundTripsKeepEverySong) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        GuardedSong source;
        // Odd seeds fill all 64 patterns, even seeds 10, 20 or 30, so H differs between runs;
        // parameters below 80h keep the packed variant from being refused.
        fillRichSong(source.song, seed, 0x80, seed % 2 ? kPatternCount : int(seed * 5));
        for (const ModuleVariant variant : {ModuleVariant::plain, ModuleVariant::packed}) {
            const ModuleImage image = writeModule(source.song, variant);
            // Version 10h marks a plain file, 11h a packed one.
            EXPECT_EQ(image.version, variant == ModuleVariant::plain ? 0x10 : 0x11);
            EXPECT_FALSE(image.packedRefused);
            GuardedSong loaded;
            const ModuleReadResult result = readModule(image.bytes, loaded.song);
            EXPECT_EQ(result.status, ModuleReadStatus::loaded);
            EXPECT_EQ(result.repairs, 0) << "seed " << seed;
            EXPECT_TRUE(sameSong(source.song, loaded.song)) << "seed " << seed << " version " << int(image.version);
            EXPECT_TRUE(loaded.guardsIntact());
        }
    }
}

TEST(ModuleFormat, EventsWithEveryFieldAtItsEdgesRoundTrip) {
    const Event edges[] = {
        {1, 0, 1, 0, 0},     {12, 7, 26, 9, 99}, {15, 7, 31, 15, 0x7F},  // highest bits of every field
        {0, 0, 16, 0, 0},    {0, 0, 0, 0, 1},    {0, 0, 0, 15, 0},       // one field alone
        {12, 0, 0, 0, 0x7F}, {0, 7, 0, 0, 0},    {0, 0, 15, 0, 0},
    };
    GuardedSong source;
    int row = 0;
    // Each event goes to row r, track r mod 9, and again to row 63 - r, track 8 - r mod 9, so both
    // ends of the pattern and every track are used; with nine events the two sets share no row.
    for (const Event& e : edges) {
        source.song.setEvent(0, row, row % kTrackCount, e);
        source.song.setEvent(0, 63 - row, 8 - row % kTrackCount, e);
        ++row;
    }
    for (const ModuleVariant variant : {ModuleVariant::plain, ModuleVariant::packed}) {
        GuardedSong loaded;
        readModule(writeModule(source.song, variant).bytes, loaded.song);
        row = 0;
        for (const Event& e : edges) {
            EXPECT_EQ(loaded.song.event(0, row, row % kTrackCount), e) << "row " << row;
            ++row;
        }
        EXPECT_TRUE(sameSong(source.song, loaded.song));
    }
}

TEST(ModuleReader, RecognisesModulesBySignatureAndVersion) {
    GuardedSong source;
    const std::vector<uint8_t> good = plainFileOf(source.song);
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
        ModuleKind kind;
    };
    // Only the first eight signature bytes decide: a changed ninth byte still reads as plain,
    // while a change in the eighth or the first makes the file no module.
    const Case cases[] = {
        {"plain", 1071, 0x10, ModuleKind::plain},
        {"packed", 1071, 0x11, ModuleKind::packed},
        {"version 12h", 1071, 0x12, ModuleKind::unknownVersion},
        {"version 0", 1071, 0x00, ModuleKind::unknownVersion},
        {"ninth signature byte differs", 1070, 'X', ModuleKind::plain},
        {"eighth signature byte differs", 1069, 'O', ModuleKind::notModule},
        {"first signature byte differs", 1062, 'd', ModuleKind::notModule},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = good;
        file[c.offset] = c.value;
        EXPECT_EQ(identifyModule(file), c.kind) << c.what;
    }
    // Files of 1071 or 1070 bytes hold those eight signature bytes but no version, so they are
    // unknownVersion; at 1069 bytes the eighth byte is gone too.
    EXPECT_EQ(identifyModule(std::vector<uint8_t>(good.begin(), good.begin() + 1071)), ModuleKind::unknownVersion);
    EXPECT_EQ(identifyModule(std::vector<uint8_t>(good.begin(), good.begin() + 1070)), ModuleKind::unknownVersion);
    EXPECT_EQ(identifyModule(std::vector<uint8_t>(good.begin(), good.begin() + 1069)), ModuleKind::notModule);
    EXPECT_EQ(identifyModule({}), ModuleKind::notModule);
}

TEST(ModuleReader, LeavesTheSongAloneForFilesItDoesNotRead) {
    GuardedSong source;
    std::vector<uint8_t> unknownVersion = plainFileOf(source.song);
    unknownVersion[1071] = 0x12;
    std::vector<uint8_t> noSignature = plainFileOf(source.song);
    noSignature[1062] = 0;
    // An unknown version, a missing signature and a file too short for a header.
    const std::vector<uint8_t> cases[] = {unknownVersion, noSignature, std::vector<uint8_t>(500, 0x41)};
    for (const auto& file : cases) {
        GuardedSong target;
        // Both songs come from the same seed, so after a refused read target must still equal
        // untouched.
        fillRichSong(target.song, 7);
        GuardedSong untouched;
        fillRichSong(untouched.song, 7);
        const ModuleReadResult result = readModule(file, target.song);
        EXPECT_NE(result.status, ModuleReadStatus::loaded);
        EXPECT_TRUE(sameSong(untouched.song, target.song));
    }
}

TEST(ModuleReader, ClearsTheSongItReadsInto) {
    GuardedSong source;  // empty song, default instruments
    GuardedSong target;
    fillRichSong(target.song, 3);
    // edited is set so the test shows that reading resets it as well, not only the stored fields.
    target.song.edited = 1;
    EXPECT_EQ(readModule(plainFileOf(source.song), target.song).status, ModuleReadStatus::loaded);
    EXPECT_TRUE(sameSong(source.song, target.song));
    EXPECT_EQ(target.song.edited, 0);
}

TEST(ModuleReader, TurnsBlanksInInstrumentNamesIntoNameBlanks) {
    GuardedSong source;
    std::memcpy(source.song.instruments[0].name, "Snare drum             ", 23);  // blanks, as older files hold them
    setInstrumentName(source.song.instruments[1], "Kick");                        // already FFh
    std::memset(source.song.instruments[2].name, ' ', 23);
    GuardedSong loaded;
    readModule(plainFileOf(source.song), loaded.song);
    // Every 20h in the name becomes FFh, the one inside the name as well as the trailing ones.
    std::string expected = "Snare" + std::string(1, '\xFF') + "drum" + std::string(13, '\xFF');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded.song.instruments[0].name), 23), expected);
    EXPECT_EQ(std::memcmp(loaded.song.instruments[1].name, source.song.instruments[1].name, 23), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded.song.instruments[2].name), 23), std::string(23, '\xFF'));
    // The register bytes are not names: a 20h there stays.
    source.song.instruments[3].registers[kMod20] = 0x20;
    readModule(plainFileOf(source.song), loaded.song);
    EXPECT_EQ(loaded.song.instruments[3].registers[kMod20], 0x20);
}

TEST(ModuleReader, EndsTextsWithoutTerminatorAfter23Characters) {
    GuardedSong source;
    std::vector<uint8_t> file = plainFileOf(source.song);
    // 24 bytes fill each text field with no zero in it; the reader keeps 23 characters and ends
    // the text itself.
    std::memset(&file[0], 'N', 24);
    std::memset(&file[24], 'A', 24);
    GuardedSong loaded;
    readModule(file, loaded.song);
    EXPECT_EQ(std::string(loaded.song.name), std::string(23, 'N'));
    EXPECT_EQ(std::string(loaded.song.author), std::string(23, 'A'));
}

TEST(ModuleReader, BringsOutOfRangeHeaderValuesIntoTheSong) {
    struct Case {
        const char* what;
        uint8_t songLength;
        uint8_t orderEntry0;
        uint8_t orderEntry127;
        uint8_t expectedLength;
        uint8_t expectedEntry0;
        uint8_t expectedEntry127;
        uint8_t repairs;
    };
    // H at 933 stays 0 in every case, so the file holds one pattern and no cut-short repair
    // arises, even when order entries of 63 are accepted as they are. A length of 0 becomes 1 and
    // one above 128 becomes 128; an entry of 64 or more becomes 0, also beyond L.
    const Case cases[] = {
        {"in range", 128, 63, 63, 128, 63, 63, 0},
        {"length 0", 0, 1, 0, 1, 1, 0, kRepairSongLength},
        {"length 129", 129, 1, 0, 128, 1, 0, kRepairSongLength},
        {"length 255", 255, 1, 0, 128, 1, 0, kRepairSongLength},
        {"entry 64", 2, 64, 0, 2, 0, 0, kRepairOrderEntries},
        {"entry 255 beyond the length", 1, 0, 255, 1, 0, 0, kRepairOrderEntries},
    };
    for (const Case& c : cases) {
        GuardedSong source;
        std::vector<uint8_t> file = plainFileOf(source.song);
        // Only L, order entry 0 and order entry 127 change; H stays as written.
        file[932] = c.songLength;
        file[934] = c.orderEntry0;
        file[934 + 127] = c.orderEntry127;
        GuardedSong loaded;
        const ModuleReadResult result = readModule(file, loaded.song);
        EXPECT_EQ(result.status, ModuleReadStatus::loaded) << c.what;
        EXPECT_EQ(loaded.song.songLength, c.expectedLength) << c.what;
        EXPECT_EQ(loaded.song.orderTable[0], c.expectedEntry0) << c.what;
        EXPECT_EQ(loaded.song.orderTable[127], c.expectedEntry127) << c.what;
        EXPECT_EQ(result.repairs, c.repairs) << c.what;
    }
}

TEST(ModuleReader, ReadsOnlyTheFirst64PatternsOfAPlainFileWithHAbove63) {
    // H = 100: the file holds 101 pattern images, each filled with its own number.
    GuardedSong source;
    std::vector<uint8_t> file = plainFileOf(source.song);
    // The header is kept and 101 pattern images appended, image p filled with p + 1, so each
    // loaded pattern shows which image it came from.
    file.resize(1072);
    file[933] = 100;
    for (int p = 0; p <= 100; ++p)
        file.insert(file.end(), kPatternBytes, uint8_t(p + 1));
    GuardedSong loaded;
    const ModuleReadResult result = readModule(file, loaded.song);
    EXPECT_EQ(result.repairs, kRepairPatternsAbove63);
    EXPECT_TRUE(loaded.guardsIntact());
    // Pattern 0 must come from image 0 and pattern 63 from image 63; images 64 to 100 never reach
    // the song.
    for (int p : {0, 63}) {
        EXPECT_EQ(loaded.song.pattern(p)[0], p + 1);
        EXPECT_EQ(loaded.song.pattern(p)[kPatternBytes - 1], p + 1);
    }
}

TEST(ModuleReader, KeepsWhatAShortPlainFileHoldsAndLeavesTheRestEmpty) {
    GuardedSong source;
    // A parameter limit of 256 shows that plain files keep parameter bytes the packed form would
    // refuse.
    fillRichSong(source.song, 11, 256, 2);  // H = 1: a file of 4528 bytes
    const std::vector<uint8_t> full = plainFileOf(source.song);
    ASSERT_EQ(full.size(), 1072u + 2 * 1728);
    // Every cut from 0 bytes up to the whole file.
    for (size_t length = 0; length <= full.size(); ++length) {
        const std::vector<uint8_t> cut(full.begin(), full.begin() + std::ptrdiff_t(length));
        GuardedSong loaded;
        const ModuleReadResult result = readModule(cut, loaded.song);
        ASSERT_TRUE(loaded.guardsIntact()) << length;
        // Below 1070 bytes the signature is incomplete; 1070 and 1071 bytes have it but no
        // version. Either way the song must stay a fresh one.
        if (length < 1072) {
            ASSERT_EQ(result.status, length < 1070 ? ModuleReadStatus::notModule : ModuleReadStatus::unknownVersion)
                << length;
            ASSERT_TRUE(sameSong(GuardedSong().song, loaded.song)) << length;
            continue;
        }
        ASSERT_EQ(result.status, ModuleReadStatus::loaded) << length;
        ASSERT_EQ(bool(result.repairs & kRepairPatternsCutShort), length < full.size()) << length;
        // The pattern bytes read are the file's; every byte after them is empty.
        const size_t read = length - 1072;
        for (size_t at = 0; at < 2 * kPatternBytes; ++at) {
            const uint8_t actual = loaded.song.pattern(int(at / kPatternBytes))[at % kPatternBytes];
            const uint8_t expected = at < read ? full[1072 + at] : 0;
            ASSERT_EQ(actual, expected) << "length " << length << " byte " << at;
        }
    }
}

TEST(ModuleWriter, StoresOutOfRangeSongsAsTheReaderWouldTakeThem) {
    // Such songs come only from importers; what is written reads back as the
    // song the reader makes of them, and nothing outside the song is looked at.
    struct Case {
        const char* what;
        uint8_t songLength;
        uint8_t entry;
        uint8_t expectedLength;
        uint8_t expectedHighest;
    };
    // Length 0 is written as 1 and 200 as 128; entry 0 lies within L in both, so H = 5. Entry 70
    // is written as storablePatternNumber gives it, and H = 0.
    const Case cases[] = {
        {"length 0", 0, 5, 1, 5},
        {"length 200", 200, 5, 128, 5},
        {"entry 70", 3, 70, 3, 0},
    };
    for (const Case& c : cases) {
        GuardedSong source;
        source.song.songLength = c.songLength;
        source.song.orderTable[0] = c.entry;
        for (const ModuleVariant variant : {ModuleVariant::plain, ModuleVariant::packed}) {
            const ModuleImage image = writeModule(source.song, variant);
            EXPECT_EQ(image.bytes[932], c.expectedLength) << c.what;
            EXPECT_EQ(image.highestPattern, c.expectedHighest) << c.what;
            GuardedSong loaded;
            const ModuleReadResult result = readModule(image.bytes, loaded.song);
            // Written files need no repairs: the writer already stored what the reader would make
            // of the song.
            EXPECT_EQ(result.repairs, 0) << c.what;
            EXPECT_EQ(loaded.song.songLength, c.expectedLength) << c.what;
            EXPECT_EQ(loaded.song.orderTable[0], storablePatternNumber(c.entry)) << c.what;
        }
    }
}

}  // namespace
}  // namespace vx::test
