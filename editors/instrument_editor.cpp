#include "editors/instrument_editor.h"

#include "shell/tracker.h"

namespace vx {

// Not built yet: does nothing.
void drawInstrumentList(Tracker&) {}
void drawInstrumentCursor(Tracker&) {}
void eraseInstrumentCursor(Tracker&) {}

}  // namespace vx
