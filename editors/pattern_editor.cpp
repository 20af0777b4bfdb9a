#include "editors/pattern_editor.h"

#include "shell/tracker.h"

namespace vx {

// Not built yet: does nothing.
void drawPatternView(Tracker&) {}
void drawPatternCursor(Tracker&) {}
void erasePatternCursor(Tracker&) {}
void editorKey(Tracker&, BiosKey) {}

}  // namespace vx
