/*
 * Tests that an event round-trips through its three-byte encoding with each field at its edges,
 * that out-of-range octave and command bits are masked instead of spilling into neighbouring
 * fields, that events sit at fixed offsets in a song's pattern block, that clearing a song resets
 * its contents but keeps the instruments, and that the default instrument is blank-padded and
 * silent.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "song/song.h"

namespace vx {
namespace {

struct EventCase {
    Event event;
    uint8_t bytes[3];
};

// Fields at their edges, where a wrong shift or mask shows.
const EventCase kEventCases[] = {
    {{0, 0, 0, 0, 0}, {0x00, 0x00, 0x00}},    {{1, 0, 17, 5, 42}, {0x2A, 0x15, 0x11}},
    {{0, 0, 15, 0, 0}, {0x00, 0xF0, 0x00}},  // instrument 15: fifth bit clear
    {{0, 0, 16, 0, 0}, {0x00, 0x00, 0x01}},  // instrument 16: high nibble 0, fifth bit set
    {{0, 0, 26, 0, 0}, {0x00, 0xA0, 0x01}},  // instrument 26: high nibble 10, fifth bit set
    {{12, 7, 0, 0, 0}, {0x00, 0x00, 0xCE}},  // H in octave 7
    {{0, 0, 0, 15, 255}, {0xFF, 0x0F, 0x00}}, {{15, 7, 31, 15, 255}, {0xFF, 0xFF, 0xFF}},  // every bit set
};

TEST(Event, EncodesAndDecodesEveryField) {
    for (const EventCase& c : kEventCases) {
        // The 0x55 prefill means a byte that encode leaves unwritten shows as a mismatch instead
        // of passing as zero.
        uint8_t bytes[3] = {0x55, 0x55, 0x55};
        c.event.encode(bytes);
        EXPECT_EQ(0, std::memcmp(bytes, c.bytes, 3))
            << "note " << int(c.event.note) << " instrument " << int(c.event.instrument);
        EXPECT_EQ(Event::decode(c.bytes), c.event);
    }
}

TEST(Event, EncodingKeepsOnlyTheBitsOfEachField) {
    // An octave above 7 or a command above 15 must not spill into the
    // neighbouring fields.
    uint8_t bytes[3];
    // Octave 9 and command 0x1F are too wide for their fields; they are expected back as 1 and 15,
    // the bits that fit, while note and instrument stay 1.
    Event{1, 9, 1, 0x1F, 0}.encode(bytes);
    const Event back = Event::decode(bytes);
    EXPECT_EQ(back.note, 1);
    EXPECT_EQ(back.octave, 1);
    EXPECT_EQ(back.instrument, 1);
    EXPECT_EQ(back.command, 15);
}

TEST(Song, EventsLiveAtTheirPlaceInThePatternBlock) {
    Song song{};
    PatternMemory memory;
    memory.attachTo(song);
    song.setEvent(3, 10, 4, Event{5, 2, 7, 1, 9});
    // The test expects 27 bytes per row and 3 per event, so pattern 3, row 10, slot 4 starts 270 +
    // 12 = 282 bytes into the pattern.
    const uint8_t* at = song.pattern(3) + 27 * 10 + 3 * 4;
    EXPECT_EQ(Event::decode(at), (Event{5, 2, 7, 1, 9}));
    EXPECT_EQ(song.event(3, 10, 4), (Event{5, 2, 7, 1, 9}));
    EXPECT_EQ(song.event(3, 10, 3), Event{});
    // Patterns are expected to lie back to back, kPatternBytes apart.
    EXPECT_EQ(song.patterns[4] - song.patterns[3], static_cast<ptrdiff_t>(kPatternBytes));
}

TEST(Song, ClearEmptiesTheSongButKeepsTheInstruments) {
    Song song{};
    PatternMemory memory;
    memory.attachTo(song);
    // Instruments are reset first so that changing instrument 25 below can show whether
    // clearSongData leaves it alone.
    resetInstruments(song);
    std::strcpy(song.name, "tune");
    std::strcpy(song.author, "someone");
    song.songLength = 40;
    song.orderTable[127] = 63;
    song.setEvent(63, 63, 8, Event{12, 7, 26, 9, 99});
    song.instruments[25].registers[kC0] = 0x0F;
    song.edited = 1;

    clearSongData(song);

    EXPECT_EQ(song.name[0], 0);
    EXPECT_EQ(song.author[0], 0);
    EXPECT_EQ(song.songLength, 1);
    EXPECT_EQ(song.orderTable[127], 0);
    EXPECT_EQ(song.event(63, 63, 8), Event{});
    EXPECT_EQ(song.edited, 0);
    EXPECT_EQ(song.instruments[25].registers[kC0], 0x0F);
}

TEST(Instrument, DefaultIsUnnamedPaddedWithBlanksAndSilentRegisters) {
    const Instrument instrument = Instrument::defaultInstrument();
    // "unnamed" fills seven bytes; every later name byte up to kInstrumentNameBytes must be 0xFF,
    // not a terminating zero.
    EXPECT_EQ(0, std::memcmp(instrument.name, "unnamed", 7));
    for (int i = 7; i < kInstrumentNameBytes; ++i)
        EXPECT_EQ(instrument.name[i], 0xFF) << "position " << i;
    for (uint8_t reg : instrument.registers)
        EXPECT_EQ(reg, 0);
}

}  // namespace
}  // namespace vx
