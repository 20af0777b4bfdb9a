#include "screen/screen_layout.h"

namespace vx {

// The layout (background, logo, boxes, labels, buttons) is not drawn yet: the
// screen stays black apart from the pointer.
void drawScreen(Tracker&) {}

}  // namespace vx
