#include "files/hsc_import.h"

namespace vx {

// Not built yet: does nothing.
void importHscSong(Tracker&, int) {}

}  // namespace vx
