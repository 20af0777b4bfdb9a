#pragma once

namespace vx {

struct Tracker;

bool textFieldActive(const Tracker& t);
// The active field handles at most one key.
void textFieldKey(Tracker& t);

}  // namespace vx
