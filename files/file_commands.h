#pragma once

namespace vx {

struct Tracker;

// The file buttons of the main screen.
void saveTune(Tracker& t);
void saveInstrument(Tracker& t);
void savePacked(Tracker& t);
// The list arrows: one entry up or down, within the display list.
void fileListUp(Tracker& t);
void fileListDown(Tracker& t);
// After the browser mode changed: exchanges the list's top line with the
// one kept for the other mode, builds the display list and draws it.
void switchBrowserLists(Tracker& t);
// A press on a visible line (0..7) of the file list.
void clickListLine(Tracker& t, int row);

}  // namespace vx
