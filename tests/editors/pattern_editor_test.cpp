#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.h"
#include "editors/pattern_editor.h"
#include "shell/click_regions.h"

namespace vx {

std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << "{note " << int(e.note) << ", octave " << int(e.octave) << ", instrument " << int(e.instrument)
               << ", command " << int(e.command) << ", parameter " << int(e.parameter) << "}";
}

namespace {

using test::EditorTest;
using test::key;

std::string text(const RowText& row) {
    return std::string(row.data());
}

const char B = '\xFF';      // the blank that clears a cell
const char Sharp = '\xAB';  // ½, the sharp sign

// --- Row text --------------------------------------------------------------

struct RowTextCase {
    const char* name;
    Event event;             // in track 4, the others empty
    std::string trackCells;  // the nine cells of track 4: note, instrument, blank, command, parameter, blank
};

const RowTextCase kRowTextCases[] = {
    {"no note", {0, 0, 0, 0, 0}, {B, '-', B, '0', ' ', '0', '0', '0', ' '}},
    {"C at octave 1, instrument C", {1, 1, 3, 0, 0}, {'C', '2', B, 'C', ' ', '0', '0', '0', ' '}},
    {"C sharp at octave 3", {2, 3, 1, 0, 0}, {'C', '4', Sharp, 'A', ' ', '0', '0', '0', ' '}},
    {"H at octave 7, instrument Z", {12, 7, 26, 0, 0}, {'H', '8', B, 'Z', ' ', '0', '0', '0', ' '}},
    {"command 7, parameter 7", {0, 0, 0, 7, 7}, {B, '-', B, '0', ' ', '7', '0', '7', ' '}},
    {"parameter 99", {0, 0, 0, 9, 99}, {B, '-', B, '0', ' ', '9', '9', '9', ' '}},
    {"a note number no note has", {14, 2, 0, 0, 0}, {'?', '3', B, '0', ' ', '0', '0', '0', ' '}},
};

TEST(PatternRowText, EachEventShowsItsNoteInstrumentCommandAndParameter) {
    for (const RowTextCase& c : kRowTextCases) {
        SCOPED_TRACE(c.name);
        Event events[kTrackCount] = {};
        events[4] = c.event;
        const std::string row = text(patternRowText(37, events));
        ASSERT_EQ(row.size(), 89u);
        EXPECT_EQ(row.substr(0, 5), " 37  ");
        EXPECT_EQ(row.substr(86), " 37");
        EXPECT_EQ(row.substr(5 + 9 * 4, 9), c.trackCells);
        // The neighbouring tracks stay empty.
        EXPECT_EQ(row.substr(5 + 9 * 3, 9), std::string({B, '-', B, '0', ' ', '0', '0', '0', ' '}));
    }
}

TEST(PatternRowText, TheBlankRowClearsEveryCellARowUses) {
    const std::string blank = text(blankRowText());
    Event events[kTrackCount] = {};
    const std::string row = text(patternRowText(0, events));
    ASSERT_EQ(blank.size(), row.size());
    for (size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(i);
        // Where a row draws anything but a space, the blank row draws FFh.
        EXPECT_EQ(blank[i], row[i] == ' ' ? ' ' : B);
    }
}

// --- The view ----------------------------------------------------------------

constexpr int kPattern = 5;

// Pattern 5 at position 2, every row different.
void fillPattern(Tracker& t) {
    t.song.songLength = 3;
    t.song.orderTable[2] = kPattern;
    t.editor.orderPosition = 2;
    for (int row = 0; row < kRowsPerPattern; ++row)
        for (int track = 0; track < kTrackCount; ++track)
            t.song.setEvent(
                kPattern, row, track,
                Event{uint8_t(row % 12 + 1), uint8_t(track % 8), uint8_t(row % 26 + 1), uint8_t(track), uint8_t(row)});
}

std::string rowOf(Tracker& t, int row) {
    Event events[kTrackCount];
    for (int track = 0; track < kTrackCount; ++track)
        events[track] = t.song.event(kPattern, row, track);
    return text(patternRowText(row, events));
}

// The line each of the fifteen places of the view starts on; place 7 is the
// double-height cursor row.
int lineOfPlace(int place) {
    return place < 7 ? 278 + 12 * place : place == 7 ? 366 : 390 + 12 * (place - 8);
}

TEST_F(EditorTest, TheViewShowsFifteenRowsAroundTheCursorRowAndBlanksOutsideThePattern) {
    fillPattern(t());
    for (int cursorRow : {0, 3, 30, 60, 63}) {
        SCOPED_TRACE(cursorRow);
        t().editor.row = uint8_t(cursorRow);
        const test::Planes before = test::snapshotPlanes(vga());
        drawPatternView(t());
        for (int place = 0; place < 15; ++place) {
            const int row = cursorRow + place - 7;
            const std::string expected = row < 0 || row > 63 ? text(blankRowText()) : rowOf(t(), row);
            EXPECT_TRUE(test::cellsShow(vga(), lineOfPlace(place), 0, expected, place == 7)) << "place " << place;
        }
        // The cursor plane and the pointer plane are not touched.
        EXPECT_EQ(before[0], test::snapshotPlanes(vga())[0]);
        EXPECT_EQ(before[3], test::snapshotPlanes(vga())[3]);
    }
}

TEST_F(EditorTest, TheViewShowsThePatternAtThePosition) {
    fillPattern(t());
    t().song.orderTable[1] = 9;
    t().song.setEvent(9, 0, 0, Event{3, 2, 1, 0, 0});
    t().editor.orderPosition = 1;
    t().editor.row = 0;
    drawPatternView(t());
    Event events[kTrackCount] = {};
    events[0] = Event{3, 2, 1, 0, 0};
    EXPECT_TRUE(test::cellsShow(vga(), 366, 0, text(patternRowText(0, events)), true));
}

// --- The cursor --------------------------------------------------------------

struct CursorCase {
    int column;
    int x0, x1;  // the highlighted pixels
};

const CursorCase kCursorCases[] = {
    {0, 40, 63},     // note of track 0: three cells
    {1, 64, 71},     // instrument
    {2, 80, 87},     // command
    {3, 88, 95},     // parameter tens
    {4, 96, 103},    // parameter ones
    {20, 328, 351},  // note of track 4
    {44, 672, 679},  // parameter ones of track 8
};

// Drawing and clicking read one record of the pattern view: a click in the
// middle of the cursor drawn for a column selects that column again.
TEST_F(EditorTest, AClickOnTheDrawnCursorSelectsItsColumn) {
    constexpr int kLine = 370;  // within the cursor row
    for (int column = 0; column < kTrackCount * 5; ++column) {
        SCOPED_TRACE(column);
        for (int track = 0; track < kTrackCount; ++track) {
            t().editor.cursorColumn = uint8_t(5 * track);
            erasePatternCursor(t());
        }
        const test::Planes before = test::snapshotPlanes(vga());
        t().editor.cursorColumn = uint8_t(column);
        drawPatternCursor(t());
        int left = -1, right = -1;  // the pixels the cursor lit
        for (int x = 0; x < 720; ++x)
            if (test::plane0PixelsSet(vga(), kLine, x, x) && !test::pixelBit(before[0], x, kLine)) {
                if (left < 0)
                    left = x;
                right = x;
            } else if (left >= 0 && x > right + 1) {
                break;
            }
        ASSERT_GE(left, 0) << "no cursor drawn";
        t().editor.cursorColumn = uint8_t((column + 7) % (kTrackCount * 5));
        clickRegions(t(), (left + right) / 2, kLine);
        EXPECT_EQ(t().editor.cursorColumn, column) << "cursor drawn at " << left << ".." << right;
    }
}

TEST_F(EditorTest, TheCursorHighlightsItsFieldInPlaneZeroAndErasingClearsItsTrack) {
    for (const CursorCase& c : kCursorCases) {
        SCOPED_TRACE(c.column);
        t().editor.cursorColumn = uint8_t(c.column);
        const int track = c.column / 5;
        const test::Planes before = test::snapshotPlanes(vga());
        drawPatternCursor(t());
        for (int y : {365, 374, 384}) {
            EXPECT_EQ(test::plane0PixelsSet(vga(), y, c.x0, c.x1), c.x1 - c.x0 + 1) << "line " << y;
            // Its neighbours keep what they had.
            EXPECT_EQ(test::plane0PixelsSet(vga(), y, c.x0 - 1, c.x0 - 1), test::pixelBit(before[0], c.x0 - 1, y));
            EXPECT_EQ(test::plane0PixelsSet(vga(), y, c.x1 + 1, c.x1 + 1), test::pixelBit(before[0], c.x1 + 1, y));
        }
        for (int y : {364, 385})
            for (int x = c.x0; x <= c.x1; ++x)
                EXPECT_EQ(test::plane0PixelsSet(vga(), y, x, x), test::pixelBit(before[0], x, y));
        erasePatternCursor(t());
        const test::Planes after = test::snapshotPlanes(vga());
        for (int y = 363; y <= 386; ++y)
            for (int x = 24 + 72 * track; x <= 111 + 72 * track; ++x) {
                const bool inErased = y >= 365 && y <= 384 && x >= 32 + 72 * track && x <= 103 + 72 * track;
                const int now = test::pixelBit(after[0], x, y);
                ASSERT_EQ(now, inErased ? 0 : test::pixelBit(before[0], x, y)) << "x " << x << " y " << y;
            }
        EXPECT_EQ(before[1], after[1]);
        EXPECT_EQ(before[2], after[2]);
        EXPECT_EQ(before[3], after[3]);
    }
}

// --- Keys ----------------------------------------------------------------------

constexpr int kRow = 20;
constexpr int kTrack = 2;
const Event kStart{5, 3, 4, 6, 47};

struct FieldCase {
    const char* name;
    int field;  // cursor column mod 5
    Event before;
    BiosKey key;
    Event after;
    bool advances;
};

const FieldCase kFieldCases[] = {
    // Note: Backspace empties note and instrument; note keys store note,
    // octave and the current instrument (C); other keys change nothing.
    {"Backspace on the note", 0, kStart, test::kBackspaceKey, {0, 3, 0, 6, 47}, true},
    {"Q on the note", 0, kStart, key(0x10, 'q'), {1, 1, 3, 6, 47}, true},
    {"Z on the note", 0, kStart, key(0x2C, 'z'), {1, 0, 3, 6, 47}, true},
    {"J on the note", 0, kStart, key(0x24, 'j'), {11, 0, 3, 6, 47}, true},
    {"] on the note", 0, kStart, key(0x1B, ']'), {8, 2, 3, 6, 47}, true},
    {"A on the note", 0, kStart, key(0x1E, 'a'), kStart, false},
    {"1 on the note", 0, kStart, key(0x02, '1'), kStart, false},
    // Instrument: lower-case letters and "0" only.
    {"a on the instrument", 1, kStart, key(0x1E, 'a'), {5, 3, 1, 6, 47}, true},
    {"z on the instrument", 1, kStart, key(0x2C, 'z'), {5, 3, 26, 6, 47}, true},
    {"A on the instrument", 1, kStart, key(0x1E, 'A'), kStart, false},
    {"0 on the instrument", 1, kStart, key(0x0B, '0'), {5, 3, 0, 6, 47}, true},
    {"Backspace on the instrument", 1, kStart, test::kBackspaceKey, {5, 3, 0, 6, 47}, true},
    {"5 on the instrument", 1, kStart, key(0x06, '5'), kStart, false},
    // Command: digits; Backspace keeps note and instrument.
    {"9 on the command", 2, kStart, key(0x0A, '9'), {5, 3, 4, 9, 47}, true},
    {"Backspace on the command", 2, kStart, test::kBackspaceKey, {5, 3, 4, 0, 47}, true},
    {"x on the command", 2, kStart, key(0x2D, 'x'), kStart, false},
    // Parameter digits: each replaces its own digit.
    {"2 on the tens", 3, kStart, key(0x03, '2'), {5, 3, 4, 6, 27}, true},
    {"Backspace on the tens", 3, kStart, test::kBackspaceKey, {5, 3, 4, 6, 7}, true},
    {"2 on the ones", 4, kStart, key(0x03, '2'), {5, 3, 4, 6, 42}, true},
    {"Backspace on the ones", 4, kStart, test::kBackspaceKey, {5, 3, 4, 6, 40}, true},
    {"q on the ones", 4, kStart, key(0x10, 'q'), kStart, false},
    // A parameter above 99 (imported): the ones digit keeps the hundreds and
    // stops at 255; the tens digit keeps only the ones.
    {"3 on the ones of 157", 4, {0, 0, 0, 1, 157}, key(0x04, '3'), {0, 0, 0, 1, 153}, true},
    {"3 on the ones of 147", 4, {0, 0, 0, 1, 147}, key(0x04, '3'), {0, 0, 0, 1, 143}, true},
    {"9 on the ones of 250", 4, {0, 0, 0, 1, 250}, key(0x0A, '9'), {0, 0, 0, 1, 255}, true},
    {"7 on the ones of 252", 4, {0, 0, 0, 1, 252}, key(0x08, '7'), {0, 0, 0, 1, 255}, true},
    {"Backspace on the ones of 255", 4, {0, 0, 0, 1, 255}, test::kBackspaceKey, {0, 0, 0, 1, 250}, true},
    {"2 on the tens of 255", 3, {0, 0, 0, 1, 255}, key(0x03, '2'), {0, 0, 0, 1, 25}, true},
};

TEST_F(EditorTest, EachKeyOnEachFieldChangesTheEventAsItsRuleSays) {
    t().song.orderTable[0] = 3;
    t().editor.editMode = true;
    t().editor.currentInstrument = 2;  // C
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(c.name);
        t().song.setEvent(3, kRow, kTrack, c.before);
        t().song.edited = 0;
        t().editor.row = kRow;
        t().editor.cursorColumn = uint8_t(5 * kTrack + c.field);
        editorKey(t(), c.key);
        EXPECT_EQ(t().song.event(3, kRow, kTrack), c.after);
        EXPECT_EQ(t().editor.row, c.advances ? kRow + 1 : kRow);
        EXPECT_EQ(t().song.edited != 0, c.advances);
        // The tracks beside stay empty.
        EXPECT_EQ(t().song.event(3, kRow, kTrack - 1), Event{});
        EXPECT_EQ(t().song.event(3, kRow, kTrack + 1), Event{});
    }
}

// The last B8h write of the audition: key on, the block, the F-number's high bits.
struct Audition {
    bool keyedOn = false;
    int block = -1;
};

Audition lastAudition(const std::vector<Opl2Write>& writes) {
    Audition a;
    for (const Opl2Write& w : writes)
        if (w.reg == 0xB8)
            a = {(w.value & 0x20) != 0, w.value >> 2 & 7};
    return a;
}

struct NoteCase {
    uint8_t octave;
    BiosKey key;
    uint8_t note, storedOctave;
};

const NoteCase kNoteCases[] = {
    {0, key(0x2C, 'z'), 1, 0},   // Z: C at the editor octave
    {0, key(0x35, '/'), 5, 1},   // /: E an octave up
    {0, key(0x03, '2'), 2, 1},   // 2: C# an octave up
    {3, key(0x17, 'i'), 1, 5},   // I: C two octaves up
    {6, key(0x32, 'm'), 12, 6},  // M: H at octave 6
    {6, key(0x16, 'u'), 12, 7},  // U: H at octave 7
    {6, key(0x1B, ']'), 8, 7},   // ]: two octaves up would be 8; limited to 7
    {6, key(0x0B, '0'), 4, 7},
};

TEST_F(EditorTest, NoteKeysSoundAndStoreTheirNoteAtTheEditorOctavePlusTheirRow) {
    t().editor.editMode = true;
    t().editor.currentInstrument = 25;  // Z
    for (const NoteCase& c : kNoteCases) {
        SCOPED_TRACE(testing::Message() << "scan " << int(c.key.scan) << " octave " << int(c.octave));
        t().editor.octave = c.octave;
        t().editor.row = 0;
        t().editor.cursorColumn = 40;  // note of track 8
        rig.clearWrites();
        editorKey(t(), c.key);
        EXPECT_EQ(t().song.event(0, 0, 8), (Event{c.note, c.storedOctave, 26, 0, 0}));
        const Audition audition = lastAudition(rig.writes());
        EXPECT_TRUE(audition.keyedOn);
        EXPECT_EQ(audition.block, c.storedOctave);
    }
}

TEST_F(EditorTest, ANoteAtTheLastRowMovesTheCursorToTheFirstRowAndRedrawsTheView) {
    t().editor.editMode = true;
    t().editor.row = 63;
    editorKey(t(), key(0x2C, 'z'));
    EXPECT_EQ(t().editor.row, 0);
    EXPECT_EQ(t().song.event(0, 63, 0), (Event{1, 0, 1, 0, 0}));
    // The view shows row 0 at the cursor and nothing above it.
    Event events[kTrackCount] = {};
    EXPECT_TRUE(test::cellsShow(vga(), 366, 0, text(patternRowText(0, events)), true));
    EXPECT_TRUE(test::cellsShow(vga(), 278 + 12 * 6, 0, text(blankRowText()), false));
}

struct PlayOnlyCase {
    const char* name;
    bool editMode;
    Focus focus;
    BiosKey key;
    bool sounds;
};

const PlayOnlyCase kPlayOnlyCases[] = {
    {"note key, edit mode off, pattern editor", false, Focus::PatternEditor, key(0x2C, 'z'), true},
    {"note key, edit mode off, instrument editor", false, Focus::InstrumentEditor, key(0x10, 'q'), true},
    {"other key, edit mode off", false, Focus::PatternEditor, key(0x1E, 'a'), false},
    {"Backspace, edit mode off", false, Focus::PatternEditor, test::kBackspaceKey, false},
    // With edit mode on the instrument editor takes the key; the pattern keeps it out.
    {"digit, edit mode on, instrument editor", true, Focus::InstrumentEditor, key(0x02, '1'), false},
};

TEST_F(EditorTest, KeysThatOnlyPlayChangeNoEvent) {
    t().song.setEvent(0, 4, 0, kStart);
    for (const PlayOnlyCase& c : kPlayOnlyCases) {
        SCOPED_TRACE(c.name);
        t().editor.editMode = c.editMode;
        t().shell.focus = c.focus;
        t().editor.row = 4;
        t().editor.cursorColumn = 0;
        t().song.edited = 0;
        rig.clearWrites();
        editorKey(t(), c.key);
        EXPECT_EQ(t().song.event(0, 4, 0), kStart);
        EXPECT_EQ(t().editor.row, 4);
        if (!c.editMode) {
            EXPECT_EQ(t().song.edited, 0);
        }
        EXPECT_EQ(lastAudition(rig.writes()).keyedOn, c.sounds);
    }
}

}  // namespace
}  // namespace vx
