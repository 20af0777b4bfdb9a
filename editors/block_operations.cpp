#include "editors/block_operations.h"

#include <algorithm>
#include <cstring>

#include "editors/pattern_editor.h"
#include "editors/undo_commands.h"
#include "screen/status_line.h"
#include "screen/text.h"
#include "shell/dialogs.h"
#include "shell/tracker.h"

namespace vx {

namespace {

constexpr char kMarkFirstMessage[] = "Mark a block first !            ";
constexpr char kMarkMessage[] = "Mark track #00 from 00 to 00    ";
constexpr int kMarkTrackDigits = 12;
constexpr int kMarkStartDigits = 20;
constexpr int kMarkEndDigits = 26;
static_assert(sizeof kMarkFirstMessage == kStatusLength + 1 && sizeof kMarkMessage == kStatusLength + 1);

constexpr uint8_t kNoteC = 1;
constexpr uint8_t kNoteH = 12;
constexpr uint8_t kTopOctave = 7;

int cursorTrack(const Tracker& t) {
    return t.editor.cursorColumn / kPatternView.fieldsPerTrack % kTrackCount;
}
int cursorRow(const Tracker& t) {
    return t.editor.row % kRowsPerPattern;
}

void showMarkMessage(Tracker& t) {
    char text[sizeof kMarkMessage];
    std::memcpy(text, kMarkMessage, sizeof text);
    formatTwoDigits(static_cast<uint8_t>(cursorTrack(t)), text, kMarkTrackDigits);
    formatTwoDigits(t.block.markStart, text, kMarkStartDigits);
    formatTwoDigits(t.block.markEnd, text, kMarkEndDigits);
    showStatus(t, text);
}

// The cells an operation works on: rows first..last of tracks
// firstTrack..lastTrack of the edited pattern. Walked row by row, track by
// track, they are laid out as in a pattern, so one walk serves the pattern
// clipboard (all tracks) and the track and block clipboards (one track).
struct Cells {
    int firstRow, lastRow;
    int firstTrack, lastTrack;

    size_t count() const { return size_t(lastRow - firstRow + 1) * size_t(lastTrack - firstTrack + 1); }
};

Cells wholePattern() {
    return {0, kRowsPerPattern - 1, 0, kTrackCount - 1};
}
Cells wholeTrack(const Tracker& t) {
    return {0, kRowsPerPattern - 1, cursorTrack(t), cursorTrack(t)};
}
Cells markedBlock(const Tracker& t) {
    // Marks only ever hold cursor rows; folding keeps a damaged one inside the track.
    const int start = t.block.markStart % kRowsPerPattern;
    const int end = t.block.markEnd % kRowsPerPattern;
    return {std::min(start, end), std::max(start, end), cursorTrack(t), cursorTrack(t)};
}

template <typename Visit>
void forEachCell(Tracker& t, const Cells& cells, Visit visit) {
    const int pattern = editedPattern(t);
    size_t index = 0;
    for (int row = cells.firstRow; row <= cells.lastRow; ++row)
        for (int track = cells.firstTrack; track <= cells.lastTrack; ++track)
            visit(t.song.eventBytes(pattern, row, track), index++);
}

void copyOut(Tracker& t, const Cells& cells, uint8_t* clipboard) {
    forEachCell(t, cells,
                [&](const uint8_t* event, size_t i) { std::memcpy(clipboard + kEventBytes * i, event, kEventBytes); });
}

// The replay reads the pattern from the timer interrupt: every change to it
// is made with interrupts off, so no tick sees half an event.
void copyIn(Tracker& t, const Cells& cells, const uint8_t* clipboard) {
    InterruptsDisabled guard(t.pc.interruptFlag());
    forEachCell(t, cells,
                [&](uint8_t* event, size_t i) { std::memcpy(event, clipboard + kEventBytes * i, kEventBytes); });
}

void empty(Tracker& t, const Cells& cells) {
    InterruptsDisabled guard(t.pc.interruptFlag());
    forEachCell(t, cells, [](uint8_t* event, size_t) { std::memset(event, 0, kEventBytes); });
}

// One semitone up; H goes to C of the next octave, except at the top octave.
// Notes above H come only from damaged songs and are left as they are.
Event raised(Event e) {
    if (e.note >= kNoteC && e.note < kNoteH) {
        ++e.note;
    } else if (e.note == kNoteH && e.octave < kTopOctave) {
        e.note = kNoteC;
        ++e.octave;
    }
    return e;
}

Event lowered(Event e) {
    if (e.note > kNoteC && e.note <= kNoteH) {
        --e.note;
    } else if (e.note == kNoteC && e.octave > 0) {
        e.note = kNoteH;
        --e.octave;
    }
    return e;
}

void transpose(Tracker& t, const Cells& cells, Event (*change)(Event)) {
    InterruptsDisabled guard(t.pc.interruptFlag());
    forEachCell(t, cells, [&](uint8_t* event, size_t) { change(Event::decode(event)).encode(event); });
}

PatternScope scope(const Tracker& t) {
    return t.input.scope;
}
bool patternEditorHasFocus(const Tracker& t) {
    return t.shell.focus == Focus::PatternEditor;
}
// What the undo history calls each operation, by scope: pattern, track, block.
using ScopeChanges = std::array<const char*, 3>;
constexpr ScopeChanges kCutChanges = {"pattern cut", "track cut", "block cut"};
constexpr ScopeChanges kPasteChanges = {"pattern paste", "track paste", "block paste"};
constexpr ScopeChanges kUpChanges = {"pattern half-tone up", "track half-tone up", "block half-tone up"};
constexpr ScopeChanges kDownChanges = {"pattern half-tone down", "track half-tone down", "block half-tone down"};

void markEdited(Tracker& t, const ScopeChanges& changes) {
    nameSongChange(t, changes[static_cast<size_t>(scope(t))]);
    t.song.edited = 1;
}

// Block-scope operations other than paste act on the marked rows only.
bool markingOrMarkFirst(Tracker& t) {
    if (markingUnderWay(t))
        return true;
    showMarkFirst(t);
    return false;
}

void storeBlock(Tracker& t, const Cells& block) {
    copyOut(t, block, t.block.blockClipboard.data());
    t.block.blockLength = static_cast<uint8_t>(block.lastRow - block.firstRow);
    t.block.blockStored = true;
}

// The block goes in at the cursor row of the cursor track; what would fall
// past row 63 is dropped. The cursor then moves below the block, or to row 0
// when that is past the pattern.
void pasteBlock(Tracker& t) {
    const int n = t.block.blockLength + 1;
    const int row = cursorRow(t);
    const int track = cursorTrack(t);
    const int lastRow = std::min(row + n, kRowsPerPattern) - 1;
    copyIn(t, {row, lastRow, track, track}, t.block.blockClipboard.data());
    t.editor.row = static_cast<uint8_t>(row + n < kRowsPerPattern ? row + n : 0);
}

void transposeInScope(Tracker& t, Event (*change)(Event), const ScopeChanges& changes) {
    switch (scope(t)) {
        case PatternScope::Pattern:
            markEdited(t, changes);
            transpose(t, wholePattern(), change);
            showAllRight(t);
            break;
        case PatternScope::Track:
            markEdited(t, changes);
            transpose(t, wholeTrack(t), change);
            showAllRight(t);
            break;
        case PatternScope::Block:
            // The marking stays, so the same block can be moved again.
            if (!markingOrMarkFirst(t))
                return;
            markEdited(t, changes);
            transpose(t, markedBlock(t), change);
            break;
    }
    drawPatternView(t);
}

}  // namespace

bool markingUnderWay(const Tracker& t) {
    return t.block.markStart != kNoMark;
}

void endMarking(Tracker& t) {
    t.block.markStart = kNoMark;
}

void showAllRight(Tracker& t) {
    showStatus(t, kAllRightMessage);
    endMarking(t);
}

void showAborted(Tracker& t) {
    showStatus(t, kAbortedMessage);
    endMarking(t);
}

void showMarkFirst(Tracker& t) {
    showStatus(t, kMarkFirstMessage);
}

void markKey(Tracker& t) {
    if (markingUnderWay(t)) {
        showAborted(t);
        return;
    }
    t.block.markStart = t.block.markEnd = static_cast<uint8_t>(cursorRow(t));
    showMarkMessage(t);
}

void markFollow(Tracker& t) {
    if (!markingUnderWay(t))
        return;
    t.block.markEnd = static_cast<uint8_t>(cursorRow(t));
    showMarkMessage(t);
}

void cut(Tracker& t) {
    if (!patternEditorHasFocus(t))
        return;
    switch (scope(t)) {
        case PatternScope::Pattern:
            markEdited(t, kCutChanges);
            copyOut(t, wholePattern(), t.block.patternClipboard.data());
            empty(t, wholePattern());
            break;
        case PatternScope::Track:
            markEdited(t, kCutChanges);
            copyOut(t, wholeTrack(t), t.block.trackClipboard.data());
            empty(t, wholeTrack(t));
            break;
        case PatternScope::Block: {
            if (!markingOrMarkFirst(t))
                return;
            markEdited(t, kCutChanges);
            const Cells block = markedBlock(t);
            storeBlock(t, block);
            empty(t, block);
            break;
        }
    }
    showAllRight(t);
    drawPatternView(t);
}

void copy(Tracker& t) {
    if (!patternEditorHasFocus(t))
        return;
    switch (scope(t)) {
        case PatternScope::Pattern:
            copyOut(t, wholePattern(), t.block.patternClipboard.data());
            break;
        case PatternScope::Track:
            copyOut(t, wholeTrack(t), t.block.trackClipboard.data());
            break;
        case PatternScope::Block:
            if (!markingOrMarkFirst(t))
                return;
            storeBlock(t, markedBlock(t));
            break;
    }
    showAllRight(t);
    drawPatternView(t);
}

void paste(Tracker& t) {
    if (!patternEditorHasFocus(t))
        return;
    switch (scope(t)) {
        case PatternScope::Pattern:
            markEdited(t, kPasteChanges);
            copyIn(t, wholePattern(), t.block.patternClipboard.data());
            break;
        case PatternScope::Track:
            markEdited(t, kPasteChanges);
            copyIn(t, wholeTrack(t), t.block.trackClipboard.data());
            break;
        case PatternScope::Block:
            // Nothing has been cut or copied in this scope yet: nothing to paste.
            if (!t.block.blockStored) {
                showMarkFirst(t);
                return;
            }
            markEdited(t, kPasteChanges);
            pasteBlock(t);
            break;
    }
    showAllRight(t);
    drawPatternView(t);
}

void halfToneUp(Tracker& t) {
    if (patternEditorHasFocus(t))
        transposeInScope(t, raised, kUpChanges);
}

void halfToneDown(Tracker& t) {
    if (patternEditorHasFocus(t))
        transposeInScope(t, lowered, kDownChanges);
}

}  // namespace vx
