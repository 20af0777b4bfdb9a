#pragma once

namespace vx {

struct Tracker;

// Converts a RAD song on an open file into the tracker's song.
void importRadSong(Tracker& t, int handle);

}  // namespace vx
