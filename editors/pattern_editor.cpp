/*
 * Shows and edits the pattern at the editor's pattern-table position. Each row becomes one text
 * line with the row number at both ends and, for each track, note, instrument letter, command
 * digit and two parameter digits. The rows around the cursor row are drawn normal size and the
 * cursor row double size. The cursor column picks a track and one of the TrackField fields.
 * editorKey sends a key to auditioning only, to the instrument editor, or to a field handler that
 * changes a copy of the event, which is then written back while interrupts are off.
 */
#include "editors/pattern_editor.h"

#include <algorithm>

#include "editors/instrument_editor.h"
#include "editors/undo_commands.h"
#include "screen/drawing.h"
#include "screen/font.h"
#include "screen/text.h"
#include "shell/tracker.h"

namespace vx {

namespace {

// --- The view --------------------------------------------------------------

constexpr int kRowsAround = kPatternView.rowsAroundCursor;
// Screen lines of the view: rows above the cursor row start at kFirstUpperLine, rows below at
// kFirstLowerLine, each one kRowSpacing further down.
constexpr int kFirstUpperLine = kPatternView.firstRowLine;
constexpr int kFirstLowerLine = kPatternView.firstLowerLine;
constexpr int kRowSpacing = kPatternView.rowSpacing;
constexpr int kCursorRowLine = kPatternView.cursorRowLine;

// Row text places: track t's cells start 9·t after these.
constexpr int kCellsPerTrack = kPatternView.cellsPerTrack;
// Cells within one track's stretch: the note takes 5..7, the instrument 8, the command 10 and the
// parameter 11..12.
constexpr int kNoteCell = 5;
constexpr int kInstrumentCell = 8;
constexpr int kCommandCell = 10;
constexpr int kParameterCell = 11;
constexpr int kRowNumberCell = 1;
// Row number repeated at the right end of the line.
constexpr int kSecondRowNumberCell = 87;

constexpr char kBlank = static_cast<char>(kCharBlank);
constexpr char kSharp = static_cast<char>(kCharHalf);

struct NoteName {
    char letter, accidental;
};
// Indexed by note − 1, so notes 1..12 pick C through H.
constexpr NoteName kNoteNames[12] = {
    {'C', kBlank}, {'C', kSharp}, {'D', kBlank}, {'D', kSharp}, {'E', kBlank}, {'F', kBlank},
    {'F', kSharp}, {'G', kBlank}, {'G', kSharp}, {'A', kBlank}, {'A', kSharp}, {'H', kBlank},
};
// Notes 13 to 15 fit in an event but name no note; they show as such.
constexpr NoteName kNoNoteName = {'?', kBlank};

// Example: note 2 in octave 3 shows 'C', '4' and the sharp sign, because octave 0 is shown as '1'.
// An empty note shows blank, dash, blank.
void putNote(char* cells, const Event& event) {
    if (event.note == 0) {
        cells[0] = kBlank;
        cells[1] = '-';
        cells[2] = kBlank;
        return;
    }
    const NoteName name = event.note <= 12 ? kNoteNames[event.note - 1] : kNoNoteName;
    cells[0] = name.letter;
    cells[1] = static_cast<char>('1' + event.octave);
    cells[2] = name.accidental;
}

// --- The cursor --------------------------------------------------------------

constexpr int kCursorTop = 365;
constexpr int kCursorLines = 20;
constexpr int kFirstTrackX = kPatternView.firstTrackX;
constexpr int kTrackWidth = kPatternView.trackWidth;
constexpr int kCellWidth = kPatternView.cellWidth;
// The note field's highlight spans all three note cells.
constexpr int kNoteWidth = 3 * kCellWidth;
// Erasing covers the track's whole width and one cell before it, every
// place the cursor can have been drawn in that track.
constexpr int kEraseLeftOfTrack = 8;
constexpr uint8_t kCursorPlane = 0x01;

constexpr int kFieldsPerTrack = kPatternView.fieldsPerTrack;
enum class TrackField : uint8_t { Note, Instrument, Command, ParameterTens, ParameterOnes };

// The cell of each field but the note, which spans three.
constexpr int kFieldCell[kFieldsPerTrack] = {kNoteCell, kInstrumentCell, kCommandCell, kParameterCell,
                                             kParameterCell + 1};

// What the undo history calls a change typed into each field.
constexpr const char* kTypedChanges[kFieldsPerTrack] = {"note", "instrument number", "effect", "parameter",
                                                        "parameter"};

int cursorTrack(const Tracker& t) {
    // cursorColumn counts fields across all tracks: dividing gives the track and the modulo keeps
    // it within kTrackCount.
    return t.editor.cursorColumn / kFieldsPerTrack % kTrackCount;
}
TrackField cursorField(const Tracker& t) {
    return static_cast<TrackField>(t.editor.cursorColumn % kFieldsPerTrack);
}

void fillCursorPlane(Tracker& t, int x, int width, uint8_t colour) {
    fillRect(t, x, kCursorTop, width, kCursorLines, colour, kCursorPlane);
}

// --- Editing -----------------------------------------------------------------

constexpr uint8_t kBackspace = 0x08;
constexpr int kFirstInstrumentNumber = 1;  // events count instruments from 1 (A)

bool isDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// Backspace clears note and instrument but keeps the octave. A note key auditions its note and
// stores note, octave and the current instrument counted from 1. Any other key leaves the event
// and returns false.
bool noteKey(Tracker& t, BiosKey key, Event& event) {
    if (key.character == kBackspace) {
        event.note = 0;
        event.instrument = 0;
        return true;
    }
    const std::optional<PlayedNote> played = playNoteKey(t, key.scan);
    if (!played)
        return false;
    event.note = played->note;
    event.octave = played->octave;
    event.instrument = static_cast<uint8_t>(t.editor.currentInstrument + kFirstInstrumentNumber);
    return true;
}

// Backspace or '0' clears the instrument, and lowercase a..z gives 1..26. Capital letters are not
// accepted.
bool instrumentKey(BiosKey key, Event& event) {
    if (key.character == kBackspace || key.character == '0') {
        event.instrument = 0;
        return true;
    }
    if (key.character >= 'a' && key.character <= 'z') {
        event.instrument = static_cast<uint8_t>(key.character - 'a' + kFirstInstrumentNumber);
        return true;
    }
    return false;
}

// A digit sets command 0..9, and backspace sets 0.
bool commandKey(BiosKey key, Event& event) {
    if (key.character == kBackspace) {
        event.command = 0;
        return true;
    }
    if (!isDigit(key.character))
        return false;
    event.command = static_cast<uint8_t>(key.character - '0');
    return true;
}

// A digit replaces one of the two the view shows. The tens digit keeps only
// the ones, so a parameter above 99 (only an imported song has one) comes back
// to 0..99; the ones digit keeps the tens and hundreds, stopping at the
// largest value a byte holds (252 and "7" give 255, not 1).
bool parameterKey(BiosKey key, Event& event, bool tens) {
    // Backspace types a 0 into whichever place the cursor is on.
    const uint8_t c = key.character == kBackspace ? '0' : key.character;
    if (!isDigit(c))
        return false;
    const int digit = c - '0';
    const int typed = tens ? 10 * digit + event.parameter % 10 : 10 * (event.parameter / 10) + digit;
    event.parameter = static_cast<uint8_t>(std::min(typed, 255));
    return true;
}

bool applyFieldKey(Tracker& t, TrackField field, BiosKey key, Event& event) {
    switch (field) {
        case TrackField::Note:
            return noteKey(t, key, event);
        case TrackField::Instrument:
            return instrumentKey(key, event);
        case TrackField::Command:
            return commandKey(key, event);
        case TrackField::ParameterTens:
            return parameterKey(key, event, true);
        case TrackField::ParameterOnes:
            return parameterKey(key, event, false);
    }
    return false;
}

// A changed key moves the cursor one row down, wrapping from the last row to row 0, redraws the
// view and marks the song edited. The event is written back and the change named even when the key
// changed nothing.
void patternEditorKey(Tracker& t, BiosKey key) {
    const int pattern = editedPattern(t);
    const int track = cursorTrack(t);
    // The modulo keeps the row inside the pattern even if editor.row holds a larger value.
    const int row = t.editor.row % kRowsPerPattern;
    Event event = t.song.event(pattern, row, track);
    const bool changed = applyFieldKey(t, cursorField(t), key, event);
    nameSongChange(t, kTypedChanges[static_cast<int>(cursorField(t))]);
    {
        // The replay reads the pattern from the timer interrupt.
        InterruptsDisabled guard(t.pc.interruptFlag());
        t.song.setEvent(pattern, row, track, event);
    }
    if (!changed)
        return;
    t.editor.row = static_cast<uint8_t>((row + 1) % kRowsPerPattern);
    drawPatternView(t);
    t.song.edited = 1;
}

}  // namespace

// Example: a table entry of 70 edits pattern 70 % 64 = 6.
int editedPattern(const Tracker& t) {
    // Entries above 63 and positions past the table come only from damaged
    // songs; they are folded back in as the replay does.
    return t.song.orderTable[t.editor.orderPosition % kOrderTableSize] % kPatternCount;
}

// Stands in for rows before the first or after the last. It blanks the row-number cells and, for
// every track, the note and instrument cells and the command and parameter cells, leaving the gaps
// as spaces.
RowText blankRowText() {
    RowText text;
    std::fill(text.begin(), text.end() - 1, ' ');
    text.back() = 0;
    auto blankOut = [&text](int from, int count) { std::fill_n(text.begin() + from, count, kBlank); };
    blankOut(kRowNumberCell, 2);
    for (int track = 0; track < kTrackCount; ++track) {
        blankOut(kNoteCell + kCellsPerTrack * track, 4);
        blankOut(kCommandCell + kCellsPerTrack * track, 3);
    }
    blankOut(kSecondRowNumberCell, 2);
    return text;
}

// Instrument 1 shows as 'A' ('@' + 1). The parameter is shown modulo 100, so 255 appears as 55.
RowText patternRowText(int row, const Event (&events)[kTrackCount]) {
    RowText text;
    std::fill(text.begin(), text.end() - 1, ' ');
    text.back() = 0;
    const auto rowNumber = static_cast<uint8_t>(row);
    formatTwoDigits(rowNumber, text.data(), kRowNumberCell);
    formatTwoDigits(rowNumber, text.data(), kSecondRowNumberCell);
    for (int track = 0; track < kTrackCount; ++track) {
        const Event& event = events[track];
        char* cells = text.data() + kCellsPerTrack * track;
        putNote(cells + kNoteCell, event);
        cells[kInstrumentCell] = event.instrument == 0 ? '0' : static_cast<char>('@' + event.instrument);
        cells[kCommandCell] = static_cast<char>('0' + event.command);
        formatTwoDigits(event.parameter % 100, cells, kParameterCell);
    }
    return text;
}

// Rows above the cursor are drawn top first, starting with cursorRow − kRowsAround at
// kFirstUpperLine. The cursor row is drawn double size at kCursorRowLine, and the rows below start
// at kFirstLowerLine. Row numbers outside the pattern draw blank lines.
void drawPatternView(Tracker& t) {
    const int pattern = editedPattern(t);
    const int cursorRow = t.editor.row;
    auto drawRow = [&](int row, int line, TextSize size) {
        RowText text;
        if (row < 0 || row >= kRowsPerPattern) {
            text = blankRowText();
        } else {
            Event events[kTrackCount];
            for (int track = 0; track < kTrackCount; ++track)
                events[track] = t.song.event(pattern, row, track);
            text = patternRowText(row, events);
        }
        drawCellText(t, line, 0, text.data(), size);
    };
    for (int k = kRowsAround; k >= 1; --k)
        drawRow(cursorRow - k, kFirstUpperLine + kRowSpacing * (kRowsAround - k), TextSize::Normal);
    drawRow(cursorRow, kCursorRowLine, TextSize::Double);
    for (int k = 1; k <= kRowsAround; ++k)
        drawRow(cursorRow + k, kFirstLowerLine + kRowSpacing * (k - 1), TextSize::Normal);
}

// The note field is lit three cells wide from the track's left edge. Any other field is one cell,
// offset by its cell minus kNoteCell: the command is 5 cells right and the parameter's ones digit
// 7.
void drawPatternCursor(Tracker& t) {
    const int trackX = kFirstTrackX + kTrackWidth * cursorTrack(t);
    const TrackField field = cursorField(t);
    if (field == TrackField::Note) {
        fillCursorPlane(t, trackX, kNoteWidth, 1);
        return;
    }
    const int cellOffset = kFieldCell[static_cast<int>(field)] - kNoteCell;
    fillCursorPlane(t, trackX + kCellWidth * cellOffset, kCellWidth, 1);
}

// Clears the whole track stretch in the cursor plane, starting kEraseLeftOfTrack pixels left of
// it. It needs only the track, so it must run before cursorColumn moves to another track.
void erasePatternCursor(Tracker& t) {
    fillCursorPlane(t, kFirstTrackX + kTrackWidth * cursorTrack(t) - kEraseLeftOfTrack, kTrackWidth, 0);
}

// With edit mode off, every key only auditions, and a key that is not a note plays nothing. With
// edit mode on, the focus picks the instrument editor or the pattern editor.
void editorKey(Tracker& t, BiosKey key) {
    if (!t.editor.editMode) {
        playNoteKey(t, key.scan);
        return;
    }
    if (t.shell.focus == Focus::InstrumentEditor) {
        instrumentEditorKey(t, key);
        return;
    }
    patternEditorKey(t, key);
}

}  // namespace vx
