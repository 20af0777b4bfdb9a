#pragma once

namespace vx {

struct Tracker;

// A left-button press that no button's press command took: the channel
// switches, the text fields, the pattern area, the instrument area and the
// file list, each tested in turn.
void clickRegions(Tracker& t, int x, int y);

}  // namespace vx
