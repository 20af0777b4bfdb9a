#pragma once
#include <array>
#include <cstdint>

#include "editors/note_keys.h"
#include "platform/keyboard.h"
#include "song/song.h"

namespace vx {

struct Tracker;

// The fifteen rows around the cursor row of the pattern being edited.
void drawPatternView(Tracker& t);
// The cursor highlight of the pattern view (plane 0 under the cursor field).
void drawPatternCursor(Tracker& t);
void erasePatternCursor(Tracker& t);
// Every key the key map leaves over: notes, instruments, effects, digits,
// Backspace, and the instrument editor's keys.
void editorKey(Tracker& t, BiosKey key);

// The pattern the editors work on: the order table's entry at the editor's
// position.
int editedPattern(const Tracker& t);

// One row of the view as text: row number, nine events, row number again;
// zero-terminated.
constexpr int kRowTextLength = 89;
using RowText = std::array<char, kRowTextLength + 1>;
RowText patternRowText(int row, const Event (&events)[kTrackCount]);
// What a row outside the pattern shows: blanks that wipe every cell a row uses.
RowText blankRowText();

}  // namespace vx
