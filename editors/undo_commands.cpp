/*
 * Connects the tracker to its UndoHistory. Commands name the change they make, and the main loop
 * records whatever changed after each pass. Ctrl+Z and Ctrl+Y first record any pending change,
 * then take one step with interrupts disabled and recompute the edited flag from the saved point.
 * After that they move the editors back to where the step was made and name it on the status line.
 * Loading a song starts a new history, and saving marks the saved point.
 */
#include "editors/undo_commands.h"

#include <algorithm>
#include <cstring>

#include "editors/block_operations.h"
#include "editors/instrument_editor.h"
#include "editors/pattern_editor.h"
#include "editors/pattern_table.h"
#include "screen/status_line.h"
#include "shell/recovery_copy.h"
#include "shell/text_fields.h"
#include "shell/tracker.h"
#include "song/play_control.h"

namespace vx {

namespace {

constexpr char kUndonePrefix[] = "Undone: ";
constexpr char kRedonePrefix[] = "Redone: ";

// The window scrolls to the editor that gets the focus, as Enter makes it do:
// the mouse is moved there and the next pass follows it.
constexpr uint16_t kScrollTopForInstruments = 189;
constexpr int kBelowTheScreen = 700;

void eraseCursor(Tracker& t) {
    if (t.shell.focus == Focus::PatternEditor)
        erasePatternCursor(t);
    else
        eraseInstrumentCursor(t);
}

void drawCursor(Tracker& t) {
    if (t.shell.focus == Focus::PatternEditor)
        drawPatternCursor(t);
    else
        drawInstrumentCursor(t);
}

void moveViewTo(Tracker& t, const UndoView& view) {
    // The cursor is erased while the old focus still holds and drawn at the end under the new one,
    // so no highlight is left behind in the editor that loses the focus.
    eraseCursor(t);
    EditorState& editor = t.editor;
    // While something plays the replay owns the position and the row.
    if (!somethingPlays(t)) {
        // The song may have become shorter since the step was made: a stored position of 10 in a
        // song of length 4 becomes 3.
        editor.orderPosition = std::min<uint8_t>(view.orderPosition, uint8_t(t.song.songLength - 1));
        editor.row = view.row;
    }
    editor.cursorColumn = view.cursorColumn;
    editor.currentInstrument = view.currentInstrument;
    editor.instrumentColumn = view.instrumentColumn;
    const Focus focus = static_cast<Focus>(view.focus);
    if (focus != t.shell.focus) {
        t.shell.focus = focus;
        // The instrument editor lies below the pattern editor, so a window scrolled above 189 is
        // sent down, and the pattern editor needs a scroll of 0.
        if (focus == Focus::InstrumentEditor && t.screen.scrollTop < kScrollTopForInstruments)
            t.pc.mouse.setPosition(t.shell.mouseX, kBelowTheScreen);
        else if (focus == Focus::PatternEditor && t.screen.scrollTop != 0)
            t.pc.mouse.setPosition(t.shell.mouseX, 0);
    }
    // Any region may have changed in the step, so every view is redrawn, not just the one with the
    // focus.
    refreshTextFields(t);
    drawPatternView(t);
    redrawPatternTable(t);
    drawInstrumentList(t);
    drawCursor(t);
}

void showTaken(Tracker& t, const char* prefix, const char* label) {
    // The message is padded with blanks to the full status width so older, longer text is wiped,
    // and the label is cut to the room left after the prefix.
    char message[kStatusLength + 1];
    std::memset(message, ' ', kStatusLength);
    message[kStatusLength] = 0;
    const size_t prefixLength = std::strlen(prefix);
    std::memcpy(message, prefix, prefixLength);
    std::memcpy(message + prefixLength, label, std::min(std::strlen(label), kStatusLength - prefixLength));
    showStatus(t, message);
}

template <typename Take>
void takeStep(Tracker& t, const char* prefix, Take take) {
    endMarking(t);
    UndoHistory::Taken taken;
    {
        // The replay reads the song from the timer interrupt.
        InterruptsDisabled guard(t.pc.interruptFlag());
        taken = take();
        // Landing back on the saved point clears the flag, so undoing every change since a save
        // leaves no unsaved edits.
        t.song.edited = t.undo.atSavedState() ? 0 : 1;
    }
    noteSongChangedForRecovery(t);
    moveViewTo(t, taken.view);
    showTaken(t, prefix, taken.label);
}

}  // namespace

void nameSongChange(Tracker& t, const char* label, uint32_t mergeKey) {
    t.undo.name(label, mergeKey);
}

UndoView currentUndoView(const Tracker& t) {
    const EditorState& editor = t.editor;
    return {editor.orderPosition,     editor.row,
            editor.cursorColumn,      static_cast<uint8_t>(t.shell.focus),
            editor.currentInstrument, editor.instrumentColumn};
}

void recordSongChanges(Tracker& t, const UndoView& viewBefore) {
    if (t.undo.record(t.song, viewBefore))
        noteSongChangedForRecovery(t);
}

void startNewHistory(Tracker& t) {
    t.undo.reset(t.song);
    startNewRecoveryCopy(t);
}

void markSongSaved(Tracker& t) {
    // Recording first puts this pass's changes into the history, so the saved point counts them.
    recordSongChanges(t, currentUndoView(t));
    t.undo.markSaved();
}

bool songHasUnsavedEdits(const Tracker& t) {
    return t.song.edited != 0 || !t.undo.atSavedState();
}

void undoCommand(Tracker& t) {
    // A change of this very pass is recorded first, so it is the one undone.
    recordSongChanges(t, currentUndoView(t));
    if (!t.undo.canUndo())
        return;
    takeStep(t, kUndonePrefix, [&] { return t.undo.undo(t.song); });
}

void redoCommand(Tracker& t) {
    // Recording a new change drops the undone steps, so a redo after an edit that was not yet
    // recorded finds nothing to redo and returns.
    recordSongChanges(t, currentUndoView(t));
    if (!t.undo.canRedo())
        return;
    takeStep(t, kRedonePrefix, [&] { return t.undo.redo(t.song); });
}

}  // namespace vx
