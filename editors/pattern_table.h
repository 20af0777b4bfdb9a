#pragma once

namespace vx {

struct Tracker;

// The commands of the pattern-table editor: arrows, "Ins.", "Del.", the
// pattern number arrows, and Ctrl+Left / Ctrl+Right.
void previousPosition(Tracker& t);
void nextPosition(Tracker& t);
void patternNumberUp(Tracker& t);
void patternNumberDown(Tracker& t);
void insertEntry(Tracker& t);
void deleteEntry(Tracker& t);
// The five lines of the table around the current position.
void redrawPatternTable(Tracker& t);

}  // namespace vx
