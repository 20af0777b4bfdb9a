#include "files/file_browser.h"

#include "shell/tracker.h"

namespace vx {

// The file browser is not built yet: it has no list to fill.
void pointDiskTransferArea(Tracker&) {}
void probeDrives(Tracker&) {}
void readDirectory(Tracker&) {}
void drawList(Tracker&) {}

}  // namespace vx
