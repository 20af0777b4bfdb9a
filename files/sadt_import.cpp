#include "files/sadt_import.h"

namespace vx {

// Not built yet: does nothing.
void importSadtSong(Tracker&, int) {}

}  // namespace vx
