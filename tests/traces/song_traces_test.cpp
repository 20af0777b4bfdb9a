#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "browser/browser_fixture.h"
#include "files/file_loader.h"
#include "files/module_format.h"
#include "platform/register_log.h"
#include "shell/play_commands.h"
#include "shell/tracker.h"
#include "support/golden_trace.h"
#include "support/test_paths.h"

// Whole-song register traces: a song is loaded the way the tracker loads it,
// played from its start, and every chip write of a fixed number of timer
// ticks is compared with the accepted trace in golden/. A change to the
// replay, the effects or an importer that alters how one of these songs
// sounds shows up here as a difference; if it is meant, the new traces are
// accepted with VX_UPDATE_GOLDEN=1 (and can be listened to with vxm render).

namespace vx {
namespace {

constexpr int kTracedTicks = 1000;  // 20 seconds at the default 50 Hz

// The writes of the next timer tick, rendering the audio stream up to it.
void renderOneTick(Machine& pc) {
    const uint64_t ticks = pc.audio.ticks();
    std::vector<int16_t> buffer(pc.audio.samplesUntilNextTick() + 1);
    pc.audio.render(buffer.data(), buffer.size() - 1);
    while (pc.audio.ticks() == ticks)
        pc.audio.render(buffer.data(), 1);
}

// Loads the file named `name` from drive C:, plays the song from its start
// and returns the chip writes of the given ticks as a register log text,
// samples counted from the moment play was started, each tick headed by a
// "# tick N" line. `keyOns` counts the notes started.
std::string traceOfSong(test::BrowserRig& rig, const std::string& name, int ticks, int& keyOns) {
    Tracker& t = rig.t();
    std::strcpy(t.fields.filename, name.c_str());
    loadFile(t);

    Machine& pc = rig.pc();
    const uint64_t origin = pc.audio.position();
    size_t seen = pc.opl2.log().size();
    std::ostringstream text;
    text << "# " << name << ": chip writes of " << ticks << " ticks from the start of play\n";
    auto take = [&](const char* heading) {
        RegisterLog part;
        for (; seen < pc.opl2.log().size(); ++seen) {
            const Opl2Write& w = pc.opl2.log()[seen];
            part.events.push_back(RegisterEvent::write(w.sample - origin, w.reg, w.value));
            keyOns += (w.reg & 0xF0) == 0xB0 && (w.value & 0x20);
        }
        if (part.events.empty())
            return;
        text << heading << '\n';
        std::ostringstream lines;
        writeRegisterLog(lines, part);
        const std::string s = lines.str();
        text << s.substr(0, s.rfind("end "));  // one end line, at the end of the trace
    };
    keyOns = 0;
    t.editor.orderPosition = 0;
    playSong(t);
    take("# start");
    for (int i = 1; i <= ticks; ++i) {
        renderOneTick(pc);
        take(("# tick " + std::to_string(i)).c_str());
    }
    text << "end " << pc.audio.position() - origin << '\n';
    return text.str();
}

// --- A module composed here, using every command ---------------------------

Instrument instrumentOf(std::initializer_list<uint8_t> registers) {
    Instrument i = Instrument::defaultInstrument();
    std::copy(registers.begin(), registers.end(), i.registers);
    return i;
}

// Three patterns played 0, 1, 2, then a jump back to position 1: notes and
// chords over all nine tracks, each command on its rows and over its ticks,
// speed and rate changes, a break and a jump.
std::vector<uint8_t> composedModule() {
    std::vector<uint8_t> memory(kPatternCount * kPatternBytes, 0);
    Song song{};
    for (int p = 0; p < kPatternCount; ++p)
        song.patterns[p] = memory.data() + size_t(p) * kPatternBytes;
    clearSongData(song);
    resetInstruments(song);
    std::strcpy(song.name, "Every command");
    // Modulator 20h..E0h, carrier 20h..E0h, C0h.
    song.instrument(1) = instrumentOf({0x21, 0x1A, 0xF2, 0x45, 0x01, 0x31, 0x00, 0xE3, 0x56, 0x02, 0x0E});
    song.instrument(2) = instrumentOf({0x01, 0x8F, 0xF4, 0x77, 0x00, 0x01, 0x06, 0xF2, 0x58, 0x00, 0x06});
    song.instrument(3) = instrumentOf({0xC1, 0x4D, 0xA3, 0x12, 0x02, 0xC2, 0x00, 0xB1, 0x33, 0x01, 0x01});
    song.instrument(4) = instrumentOf({0x00, 0x0B, 0xA8, 0x4C, 0x00, 0x01, 0x00, 0xD6, 0x4F, 0x00, 0x00});
    song.songLength = 3;
    song.orderTable[0] = 0;
    song.orderTable[1] = 1;
    song.orderTable[2] = 2;

    struct Cell {
        int pattern, row, track;
        Event event;  // note, octave, instrument, command, parameter
    };
    const Cell cells[] = {
        // Pattern 0: a melody with arpeggios, slides, a portamento and levels.
        {0, 0, 0, {1, 4, 1, 0, 37}},   // C-4 with arpeggio 0 3 7
        {0, 4, 0, {0, 0, 0, 0, 47}},   // the arpeggio changes
        {0, 8, 0, {5, 4, 1, 0, 0}},    // E-4
        {0, 0, 1, {8, 3, 2, 1, 3}},    // G-3 sliding up by 3
        {0, 6, 1, {0, 0, 0, 2, 5}},    // then down by 5
        {0, 12, 1, {0, 0, 0, 2, 99}},  // down to the bottom
        {0, 2, 2, {1, 3, 3, 0, 0}},    // C-3 ...
        {0, 6, 2, {8, 3, 0, 8, 4}},    // ... gliding to G-3, 4 a tick
        {0, 10, 2, {1, 4, 0, 8, 0}},   // ... on to C-4 with the step it had
        {0, 0, 3, {10, 2, 4, 3, 95}},  // A-2, carrier level 9, modulator 5
        {0, 4, 3, {0, 0, 0, 4, 20}},   // volume 20
        {0, 8, 3, {10, 2, 4, 4, 63}},  // again, full volume
        {0, 12, 3, {0, 0, 0, 3, 10}},  // carrier softest
        {0, 0, 4, {3, 5, 1, 9, 1}},    // tremolo depth on
        {0, 4, 4, {0, 0, 0, 9, 11}},   // vibrato depth on
        {0, 8, 4, {0, 0, 0, 9, 32}},   // volume down by 2 a tick
        {0, 12, 4, {0, 0, 0, 9, 23}},  // volume up by 3 a tick
        {0, 16, 4, {0, 0, 0, 9, 45}},  // volume up by 5 once
        {0, 20, 4, {0, 0, 0, 9, 56}},  // volume down by 6 once
        {0, 24, 4, {0, 0, 0, 9, 0}},   // tremolo depth off
        {0, 24, 5, {0, 0, 0, 9, 10}},  // vibrato depth off
        {0, 16, 5, {0, 0, 0, 7, 4}},   // speed 4
        {0, 28, 5, {0, 0, 0, 7, 70}},  // 70 Hz
        {0, 40, 5, {0, 0, 0, 6, 10}},  // break to row 10 of the next pattern
        // Pattern 1: chords on six tracks, note cuts by new notes.
        {1, 10, 5, {0, 0, 0, 7, 3}},   // speed 3
        {1, 30, 5, {0, 0, 0, 7, 50}},  // back to 50 Hz
        {1, 63, 5, {0, 0, 0, 7, 6}},   // speed 6
        // Pattern 2: a slide past the top, volumes, and the jump back.
        {2, 0, 0, {12, 7, 2, 1, 99}},  // H-7 sliding up to the end of the scale
        {2, 0, 1, {1, 1, 3, 0, 12}},
        {2, 8, 1, {0, 0, 0, 9, 39}},
        {2, 20, 3, {6, 3, 4, 4, 0}},  // silent through volume 0
        {2, 24, 3, {0, 0, 0, 9, 29}},
        {2, 32, 8, {0, 0, 0, 5, 1}},  // jump to position 1
    };
    for (const Cell& c : cells)
        song.setEvent(c.pattern, c.row, c.track, c.event);
    // The chords of pattern 1 and a bass line under all three patterns.
    const uint8_t chord[3] = {1, 5, 8};
    for (int row = 10; row < kRowsPerPattern; row += 8)
        for (int i = 0; i < 3; ++i)
            song.setEvent(1, row, 6 + i, Event{uint8_t(chord[i] + row / 8 % 3), 4, uint8_t(1 + i), 0, 0});
    for (int p = 0; p < 3; ++p)
        for (int row = 0; row < kRowsPerPattern; row += 4)
            song.setEvent(p, row, 7 - p % 2, Event{uint8_t(1 + row / 4 % 12), 2, 2, 0, 0});
    return writeModule(song, ModuleVariant::packed).bytes;
}

TEST(SongTraces, TheComposedModulePlaysAsAccepted) {
    test::BrowserRig rig;
    test::writeHostFile(rig.driveC.path() / "commands.vxm", composedModule());
    int keyOns = 0;
    const std::string trace = traceOfSong(rig, "commands.vxm", kTracedTicks, keyOns);
    ASSERT_STREQ(rig.t().song.name, "Every command") << "the module was loaded";
    EXPECT_GT(keyOns, 100) << "the song plays notes";
    test::expectMatchesGoldenTrace(trace, "tests/traces/golden", "commands_vxm");
}

struct SharedSong {
    const char* folder;
    const char* file;
    const char* dosName;  // as it is loaded: the name decides for HSC songs
    const char* golden;
    int ticks;  // about 20 to 30 seconds of each
};

// One song of each foreign format, played after its import.
const SharedSong kSharedSongs[] = {
    {"songs/rad", "shiru - sunny_forest.rad", "sunny.rad", "sunny_forest_rad", 1000},
    {"songs/sa2", "hydra - rainbow.sa2", "rainbow.sa2", "rainbow_sa2", 1000},
    {"songs/hsc", "ROCKY.HSC", "rocky.hsc", "rocky_hsc", 500},  // at 18.2 Hz
};

TEST(SongTraces, SharedSongsPlayAsAccepted) {
    VX_REQUIRE_TESTDATA(test::sharedTestdata("songs"));
    for (const SharedSong& s : kSharedSongs) {
        SCOPED_TRACE(s.file);
        const std::filesystem::path source = test::sharedTestdata(s.folder) / s.file;
        ASSERT_TRUE(std::filesystem::exists(source)) << source;
        test::BrowserRig rig;
        test::writeHostFile(rig.driveC.path() / s.dosName, test::readHostFile(source));
        int keyOns = 0;
        const std::string trace = traceOfSong(rig, s.dosName, s.ticks, keyOns);
        EXPECT_GT(keyOns, 100) << "the song was imported and plays notes";
        test::expectMatchesGoldenTrace(trace, "tests/traces/golden", s.golden);
    }
}

// The comparison itself: it must find any change, name where, and let an
// equal trace pass.
TEST(SongTraces, TheComparisonFindsEveryKindOfChange) {
    const std::string golden = "# start\n0 01 20\n# tick 1\n100 a0 41\n100 b0 32\n# tick 2\n200 b0 12\nend 300\n";
    struct Case {
        const char* what;
        std::string actual;
        size_t line, differing;
        const char* tick;
    };
    const Case cases[] = {
        {"the same", golden, 0, 0, ""},
        {"a value", "# start\n0 01 20\n# tick 1\n100 a0 41\n100 b0 33\n# tick 2\n200 b0 12\nend 300\n", 5, 1, "tick 1"},
        {"a sample", "# start\n0 01 20\n# tick 1\n100 a0 41\n100 b0 32\n# tick 2\n201 b0 12\nend 300\n", 7, 1,
         "tick 2"},
        {"a write more", "# start\n0 01 20\n0 01 20\n# tick 1\n100 a0 41\n100 b0 32\n# tick 2\n200 b0 12\nend 300\n", 3,
         7, ""},
        {"cut short", "# start\n0 01 20\n# tick 1\n100 a0 41\n", 5, 4, "tick 1"},
        {"the length", "# start\n0 01 20\n# tick 1\n100 a0 41\n100 b0 32\n# tick 2\n200 b0 12\nend 299\n", 8, 1,
         "tick 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TraceDifference d = test::compareTraces(golden, c.actual);
        EXPECT_EQ(d.line, c.line);
        EXPECT_EQ(d.differingLines, c.differing);
        EXPECT_EQ(d.tick, c.tick);
    }
}

}  // namespace
}  // namespace vx
