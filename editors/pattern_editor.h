#pragma once
#include "platform/keyboard.h"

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

}  // namespace vx
