#pragma once

namespace vx {

struct Tracker;

// The instrument list around the current instrument.
void drawInstrumentList(Tracker& t);
// The cursor highlight on the instrument column of the current instrument.
void drawInstrumentCursor(Tracker& t);
void eraseInstrumentCursor(Tracker& t);

}  // namespace vx
