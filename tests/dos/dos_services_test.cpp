/*
 * Checks several DOS services in turn: '$'-terminated console output converted from code page 437
 * to UTF-8, and the code page 437 tables in both directions. It also checks allocation in 16-byte
 * paragraphs against a byte limit, terminate raising ProgramExit, and a BCD clock computed from a
 * configured start plus the time elapsed since the DOS was built.
 */
#include <cstring>

#include "dos/dos_fixture.h"
#include "platform/cp437.h"
#include "platform/program_exit.h"

namespace vx::test {
namespace {

// printString writes up to the first '$', which is never printed, and drops everything after it. A
// leading '$' prints nothing, and each byte reaches the captured console as UTF-8.
TEST(DosConsole, PrintsCodePage437TextUpToTheDollarAsUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"wH\xEER\xEE tH\xEE h\xEELL's yoUR moUSE dUD\xEE ?\n\r$",
         "wH\xCE\xB5R\xCE\xB5 tH\xCE\xB5 h\xCE\xB5LL's yoUR moUSE dUD\xCE\xB5 ?\n\r"},
        {"rU\xEF\xEF\xA1\xEFG oUT o\x9F m\xEEMoR\x9D. soRR\x9D.\n\r$",
         "rU\xE2\x88\xA9\xE2\x88\xA9\xC3\xAD\xE2\x88\xA9G oUT o\xC6\x92 m\xCE\xB5MoR\xC2\xA5. soRR\xC2\xA5.\n\r"},
        {"$never printed", ""},
        {"costs 5$ and more$", "costs 5"},
    };
    for (const auto& [cp437, utf8] : cases) {
        TempFolder folder;
        std::string console;
        ManualClock clock;
        Dos dos(configWithDriveC(folder.path(), &console), clock);
        dos.printString(reinterpret_cast<const uint8_t*>(cp437.c_str()));
        EXPECT_EQ(console, utf8);
    }
}

// In glyph mode, control bytes map to visible characters. Every byte except 00h converts back to
// itself; 00h shares the blank of 20h, which leaves 255 distinct characters. The default mode
// round-trips all 256 bytes.
TEST(Cp437, EveryByteHasItsOwnCharacter) {
    std::set<char32_t> seen;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t glyph = cp437ToUnicode(uint8_t(byte), Cp437Controls::asGlyphs);
        if (byte != 0) {  // 00h draws as a blank, like 20h
            EXPECT_EQ(unicodeToCp437(glyph), byte) << byte;
        }
        seen.insert(glyph);
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(uint8_t(byte))), byte) << byte;
    }
    EXPECT_EQ(seen.size(), 255u);
    const std::pair<uint8_t, char32_t> anchors[] = {
        {0x01, U'\u263A'}, {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0xAB, U'\u00BD'},
        {0xB3, U'\u2502'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const auto& [byte, character] : anchors)
        EXPECT_EQ(cp437ToUnicode(byte, Cp437Controls::asGlyphs), character);
    EXPECT_EQ(cp437ToUnicode(0x0A), U'\n');
}

// Characters outside code page 437 become the replacement, '?' unless one is given, and each
// malformed byte becomes one replacement.
TEST(Cp437, Utf8ConvertsBackWithAReplacementForTheRest) {
    EXPECT_EQ(utf8ToCp437("\xC2\xBD \xC3\xA9\xE2\x88\xA9 \xF0\x9F\x98\x80!"), "\xAB \x82\xEF ?!");
    EXPECT_EQ(utf8ToCp437("a\xFF"
                          "b\xC3",
                          '#'),
              "a#b#");                         // malformed bytes
    EXPECT_EQ(utf8ToCp437("\xC0\xAF"), "??");  // overlong encoding of '/'
    const std::string all = [] {
        std::string bytes;
        for (int byte = 1; byte < 256; ++byte)
            bytes += char(byte);
        return bytes;
    }();
    // Byte 0 is left out because in glyph mode it converts to the same character as 20h and cannot
    // come back as itself.
    EXPECT_EQ(utf8ToCp437(cp437ToUtf8(all, Cp437Controls::asGlyphs)), all);
}

// Sizes are in 16-byte paragraphs: 50 gives 800 bytes, so 15 more (1040 in all) exceeds 1024,
// while 14 more reaches exactly 1024.
TEST(DosMemory, AllocatesUntilTheLimitAndThenFails) {
    TempFolder folder;
    ManualClock clock;
    DosConfig config = configWithDriveC(folder.path());
    config.memoryLimitBytes = 1024;
    Dos dos(config, clock);
    uint8_t* first = dos.allocate(50);  // 800 bytes
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dos.allocate(15), nullptr);  // 240 more would pass the limit
    uint8_t* second = dos.allocate(14);    // 224 more reach it exactly
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dos.allocate(1), nullptr);
    EXPECT_NE(dos.allocate(0), nullptr);  // DOS hands out empty blocks too
    std::memset(first, 0x11, 800);        // both blocks whole and apart
    std::memset(second, 0x22, 224);
    EXPECT_EQ(first[799], 0x11);
    EXPECT_EQ(second[0], 0x22);
}

// 64 × 108 + 1148 + 1408 = 9468 paragraphs, about 148 KiB, must fit, while 0xFFFF paragraphs,
// 1048560 bytes, must not.
TEST(DosMemory, DefaultLimitHoldsTheTrackerButNotMoreThanConventionalMemory) {
    DosMemory memory;
    for (int block = 0; block < 64; ++block)
        ASSERT_NE(memory.allocate(108), nullptr);  // patterns
    ASSERT_NE(memory.allocate(1148), nullptr);     // save buffer
    ASSERT_NE(memory.allocate(1408), nullptr);     // directory buffer
    EXPECT_EQ(memory.allocate(0xFFFF), nullptr);   // a megabyte does not fit below 640 KiB
}

// terminate never returns; it throws ProgramExit carrying the exit code.
TEST(DosProcess, TerminateThrowsTheExitCode) {
    TempFolder folder;
    ManualClock clock;
    Dos dos(configWithDriveC(folder.path()), clock);
    try {
        dos.terminate(3);
        FAIL() << "terminate returned";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.code, 3);
    }
}

// The time is the start plus the whole seconds elapsed, wrapped at midnight, with each field in
// BCD. For example, 9 h plus 3619 s gives 10:00:19, read as 0x10, 0x00, 0x19, and 86398 s plus 3 s
// wraps to 00:00:01.
TEST(DosClock, ReadsTheConfiguredStartPlusElapsedTimeInBcd) {
    struct Case {
        uint32_t start;
        uint64_t elapsedNs;
        RtcTime expected;
    };
    const Case cases[] = {
        {0, 0, {0x00, 0x00, 0x00}},
        {12 * 3600 + 34 * 60 + 56, 999'999'999, {0x12, 0x34, 0x56}},    // whole seconds only
        {23 * 3600 + 59 * 60 + 58, 3'000'000'000, {0x00, 0x00, 0x01}},  // past midnight
        {9 * 3600, 3'600'000'000'000 + 19'000'000'000, {0x10, 0x00, 0x19}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        ManualClock clock;
        // The clock is set before the DOS is built, so elapsed time counts from construction and
        // not from the clock's zero.
        clock.set(5'000'000'000);  // the clock's own zero is not the program's start
        DosConfig config = configWithDriveC(folder.path());
        config.clockStartSeconds = c.start;
        const Dos dos(config, clock);
        clock.advance(c.elapsedNs);
        const RtcTime time = dos.readClock();
        EXPECT_EQ(time.hours, c.expected.hours) << c.start;
        EXPECT_EQ(time.minutes, c.expected.minutes) << c.start;
        EXPECT_EQ(time.seconds, c.expected.seconds) << c.start;
    }
}

}  // namespace
}  // namespace vx::test
