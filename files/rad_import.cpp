#include "files/rad_import.h"

namespace vx {

// Not built yet: does nothing.
void importRadSong(Tracker&, int) {}

}  // namespace vx
