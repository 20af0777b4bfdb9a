#pragma once

namespace vx {

struct Tracker;

// Converts a SAdT song on an open file into the tracker's song.
void importSadtSong(Tracker& t, int handle);

}  // namespace vx
