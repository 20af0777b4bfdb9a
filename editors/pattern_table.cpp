#include "editors/pattern_table.h"

#include "shell/tracker.h"

namespace vx {

// Not built yet: does nothing.
void previousPosition(Tracker&) {}
void nextPosition(Tracker&) {}
void patternNumberUp(Tracker&) {}
void patternNumberDown(Tracker&) {}
void insertEntry(Tracker&) {}
void deleteEntry(Tracker&) {}
void redrawPatternTable(Tracker&) {}

}  // namespace vx
