#pragma once
#include <cstdint>

#include "editors/undo_history.h"

namespace vx {

struct Tracker;

// Undo and redo for the tracker. The commands that change the song name what
// they change (nameSongChange); the main loop records whatever changed after
// each pass (recordSongChanges), so no change goes unrecorded even when
// nothing named it.

// Names the change that the current command makes to the song.
void nameSongChange(Tracker& t, const char* label, uint32_t mergeKey = 0);

// The editors' view now.
UndoView currentUndoView(const Tracker& t);
// Records what changed in the song since the last recording; `viewBefore` is
// where the editors stood before the change.
void recordSongChanges(Tracker& t, const UndoView& viewBefore);

// A song was loaded (or the program started): a new history begins, and the
// song as it is counts as saved.
void startNewHistory(Tracker& t);
// The song was saved to a file.
void markSongSaved(Tracker& t);
// True when the song holds changes that no file has: the edited flag, or a
// recorded change that was not undone.
bool songHasUnsavedEdits(const Tracker& t);

// Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z: take back the last change, or do it
// again; the view moves to where it was made and the status line names it.
// At either end of the history they do nothing.
void undoCommand(Tracker& t);
void redoCommand(Tracker& t);

}  // namespace vx
