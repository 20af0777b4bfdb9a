#include "files/file_commands.h"

#include "shell/tracker.h"

namespace vx {

// Not built yet: does nothing.
void saveTune(Tracker&) {}
void saveInstrument(Tracker&) {}
void savePacked(Tracker&) {}
void fileListUp(Tracker&) {}
void fileListDown(Tracker&) {}
void switchBrowserLists(Tracker&) {}
void clickListLine(Tracker&, int) {}

}  // namespace vx
