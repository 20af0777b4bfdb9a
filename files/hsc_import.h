#pragma once

namespace vx {

struct Tracker;

// Converts a HSC song on an open file into the tracker's song.
void importHscSong(Tracker& t, int handle);

}  // namespace vx
