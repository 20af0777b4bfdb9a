#include "shell/text_fields.h"

#include "shell/tracker.h"

namespace vx {

// No text field exists yet, so none is ever active.
bool textFieldActive(const Tracker&) { return false; }
void textFieldKey(Tracker&) {}

}  // namespace vx
