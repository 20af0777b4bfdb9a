#pragma once

namespace vx {

struct Tracker;

// Stops play, empties the song's texts, order table and patterns, puts the
// pattern-table position back to 0 and restores the playback defaults. The
// instruments are not touched. The "Songname:" and "Author:" fields are
// refreshed, the file name stays.
void clearSong(Tracker& t);

}  // namespace vx
