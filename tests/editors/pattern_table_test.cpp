/*
 * Tests the editor's pattern-table commands. Each table case fills the order table, song length
 * and editor position, then runs one command through `run`. It then compares the leading entries,
 * the length and the position, and checks whether the song was marked edited. Other tests check
 * that a full table refuses an insert, and that the five-line table view centred on the position
 * blanks lines past either end in planes 1 and 2 while leaving planes 0 and 3 alone. The last
 * tests check that a replay running at the time follows the moved position, and that a stopped one
 * does not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "editors/pattern_table.h"

namespace vx {
namespace {

using test::EditorTest;

enum class Command { Previous, Next, NumberUp, NumberDown, Insert, Delete };

struct TableState {
    // Only as many entries as listed here are compared, so a value left past the new length still
    // counts, as when a delete keeps the last entry's value.
    std::vector<uint8_t> entries;  // the first entries of the order table, also past the length
    int length;
    int position;
    // The defaulted comparison lets one EXPECT_EQ check entries, length and position together; the
    // stream operator below prints both sides when they differ.
    bool operator==(const TableState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TableState& s) {
    out << "{length " << s.length << ", position " << s.position << ", entries";
    for (uint8_t e : s.entries)
        out << ' ' << int(e);
    return out << '}';
}

struct TableCase {
    const char* name;
    TableState before;
    Command command;
    TableState after;
    bool edits;
};

// Worked case: a delete at position 2 of length 3 drops the length to 2 and moves the position
// back to 1, while entry 2 still holds 5.
const TableCase kTableCases[] = {
    {"insert doubles the entry at the position", {{3, 7, 5, 0}, 3, 1}, Command::Insert, {{3, 7, 7, 5}, 4, 1}, true},
    {"insert at the first entry", {{4, 0}, 1, 0}, Command::Insert, {{4, 4}, 2, 0}, true},
    {"delete pulls the following entries down", {{3, 7, 5}, 3, 1}, Command::Delete, {{3, 5, 5}, 2, 1}, true},
    {"delete at the first of several", {{3, 7, 5}, 3, 0}, Command::Delete, {{7, 5, 5}, 2, 0}, true},
    {"delete of the last entry moves back, its value stays",
     {{3, 7, 5}, 3, 2},
     Command::Delete,
     {{3, 7, 5}, 2, 1},
     true},
    {"delete of the only entry makes it pattern 0", {{8, 6}, 1, 0}, Command::Delete, {{0, 6}, 1, 0}, true},
    {"previous at the first entry", {{3, 7}, 2, 0}, Command::Previous, {{3, 7}, 2, 0}, false},
    {"previous", {{3, 7, 5}, 3, 2}, Command::Previous, {{3, 7, 5}, 3, 1}, false},
    {"next at the last entry", {{3, 7, 5}, 3, 2}, Command::Next, {{3, 7, 5}, 3, 2}, false},
    {"next", {{3, 7, 5}, 3, 0}, Command::Next, {{3, 7, 5}, 3, 1}, false},
    {"pattern number up", {{3, 7}, 2, 1}, Command::NumberUp, {{3, 8}, 2, 1}, true},
    {"pattern number up at 63 only marks the song", {{63}, 1, 0}, Command::NumberUp, {{63}, 1, 0}, true},
    {"pattern number down", {{3, 7}, 2, 0}, Command::NumberDown, {{2, 7}, 2, 0}, true},
    {"pattern number down at 0 only marks the song", {{0}, 1, 0}, Command::NumberDown, {{0}, 1, 0}, true},
};

// Maps each Command to its pattern-table function, so the table cases and the play cases share one
// dispatcher.
void run(Tracker& t, Command command) {
    switch (command) {
        case Command::Previous:
            return previousPosition(t);
        case Command::Next:
            return nextPosition(t);
        case Command::NumberUp:
            return patternNumberUp(t);
        case Command::NumberDown:
            return patternNumberDown(t);
        case Command::Insert:
            return insertEntry(t);
        case Command::Delete:
            return deleteEntry(t);
    }
}

// Copies the first `entries` bytes of the order table, with the song length and the editor
// position, into a state comparable with an expected one.
TableState stateOf(const Tracker& t, size_t entries) {
    return {{t.song.orderTable, t.song.orderTable + entries}, t.song.songLength, t.editor.orderPosition};
}

TEST_F(EditorTest, EachPatternTableCommandChangesTheTableAsItsRuleSays) {
    for (const TableCase& c : kTableCases) {
        SCOPED_TRACE(c.name);
        // Zeroing the whole table first stops values from an earlier case from leaking into the
        // entries this case checks past its listed ones.
        std::fill(std::begin(t().song.orderTable), std::end(t().song.orderTable), 0);
        std::copy(c.before.entries.begin(), c.before.entries.end(), t().song.orderTable);
        t().song.songLength = uint8_t(c.before.length);
        t().editor.orderPosition = uint8_t(c.before.position);
        // Cleared so the edits check sees only what this one command did.
        t().song.edited = 0;
        run(t(), c.command);
        EXPECT_EQ(stateOf(t(), c.after.entries.size()), c.after);
        EXPECT_EQ(t().song.edited != 0, c.edits);
    }
}

TEST_F(EditorTest, AFullTableTakesNoInsert) {
    // Entry i holds i mod 64, so entry 127 holds 63; any shift made by an insert would change
    // entry 6 or entry 127.
    for (int i = 0; i < kOrderTableSize; ++i)
        t().song.orderTable[i] = uint8_t(i % 64);
    t().song.songLength = kOrderTableSize;
    t().editor.orderPosition = 5;
    t().song.edited = 0;
    insertEntry(t());
    EXPECT_EQ(t().song.songLength, kOrderTableSize);
    EXPECT_EQ(t().song.orderTable[5], 5);
    EXPECT_EQ(t().song.orderTable[6], 6);
    EXPECT_EQ(t().song.orderTable[127], 63);
    EXPECT_EQ(t().song.edited, 0);
}

// --- The view ------------------------------------------------------------------

const std::string kBlankLine(6, '\xFF');

struct ViewCase {
    const char* name;
    int length, position;
    const char* lines[5];
};

const ViewCase kViewCases[] = {
    {"in the middle", 20, 12, {"010-07", "011-08", "012-09", "013-10", "014-11"}},
    {"the first entry", 20, 0, {nullptr, nullptr, "000-61", "001-62", "002-63"}},
    {"the second entry", 20, 1, {nullptr, "000-61", "001-62", "002-63", "003-00"}},
    {"the only entry", 1, 0, {nullptr, nullptr, "000-61", nullptr, nullptr}},
    {"one before the end", 128, 126, {"124-57", "125-58", "126-59", "127-60", nullptr}},
    {"the last entry", 128, 127, {"125-58", "126-59", "127-60", nullptr, nullptr}},
};

constexpr int kLineY[5] = {14, 27, 44, 70, 83};

// Worked case: position 12 of 20 shows entries 10 to 14; entry 10 holds (10 + 61) mod 64 = 7, so
// the top line reads "010-07".
TEST_F(EditorTest, ThePatternTableShowsFiveLinesAroundThePositionAndBlanksPastTheEnds) {
    // Entry i holds pattern i + 61 (mod 64), so no two neighbours look alike.
    for (int i = 0; i < kOrderTableSize; ++i)
        t().song.orderTable[i] = uint8_t((i + 61) % 64);
    for (const ViewCase& c : kViewCases) {
        SCOPED_TRACE(c.name);
        t().song.songLength = uint8_t(c.length);
        t().editor.orderPosition = uint8_t(c.position);
        const test::Planes before = test::snapshotPlanes(vga());
        redrawPatternTable(t());
        for (int line = 0; line < 5; ++line) {
            // A null line lies before entry 0 or at or past the length, and must show six FFh
            // blanks.
            const std::string shown = c.lines[line] ? c.lines[line] : kBlankLine;
            EXPECT_TRUE(test::cellsShow(vga(), kLineY[line], 2, shown, line == 2)) << "line " << line + 1;
        }
        const test::Planes after = test::snapshotPlanes(vga());
        EXPECT_EQ(before[0], after[0]);
        EXPECT_EQ(before[3], after[3]);
    }
}

// --- Play follows the position ---------------------------------------------------

struct PlayCase {
    const char* name;
    PlayMode mode;
    Command command;
    int position, loopStart, end;  // of the replay afterwards
};

const PlayCase kPlayCases[] = {
    {"next while a song plays", PlayMode::Song, Command::Next, 2, 0, 3},
    {"previous while a song plays", PlayMode::Song, Command::Previous, 0, 0, 3},
    {"next while a pattern loops", PlayMode::Pattern, Command::Next, 2, 2, 2},
    {"previous while a pattern loops", PlayMode::Pattern, Command::Previous, 0, 0, 0},
};

TEST_F(EditorTest, MovingThePositionMovesARunningReplayWithIt) {
    t().song.songLength = 3;
    for (const PlayCase& c : kPlayCases) {
        SCOPED_TRACE(c.name);
        t().editor.orderPosition = 1;
        // What the timer handler's installation leaves for the editor to see.
        t().play.playing = 0xFF;
        t().play.playMode = c.mode;
        t().play.orderPosition = 1;
        // A looping pattern spans only its own entry, so its loop start and end equal the
        // position; a song spans 0 to the length, 3. After Next in pattern mode, all three become
        // 2.
        t().play.loopStartPosition = c.mode == PlayMode::Pattern ? 1 : 0;
        t().play.endPosition = c.mode == PlayMode::Pattern ? 1 : 3;
        run(t(), c.command);
        EXPECT_EQ(t().editor.orderPosition, c.position);
        EXPECT_EQ(t().play.orderPosition, c.position);
        EXPECT_EQ(t().play.loopStartPosition, c.loopStart);
        EXPECT_EQ(t().play.endPosition, c.end);
    }
    t().play.playing = 0;
}

// Playing is not set here, so nextPosition moves only the editor's position and the replay's stays
// at 0.
TEST_F(EditorTest, MovingThePositionLeavesAStoppedReplayAlone) {
    t().song.songLength = 3;
    t().play.orderPosition = 0;
    nextPosition(t());
    EXPECT_EQ(t().editor.orderPosition, 1);
    EXPECT_EQ(t().play.orderPosition, 0);
}

}  // namespace
}  // namespace vx
