#pragma once
#include "files/song_import.h"

namespace vx {

struct Tracker;

// Loads the file named in the "Filename:" field: recognises it, reads it into
// the song or the current instrument, and keeps a playing song playing (the
// new one from its start).
void loadFile(Tracker& t);

// Before a song replaces the one in memory: asks "Tune has been edited!" when
// the song was changed; true when the load may go on.
bool songLoadGuard(Tracker& t);
// After a song was read: the editors to its start, every field, the pattern
// view, the pattern table and the instrument list drawn afresh.
void finishSongLoad(Tracker& t);

}  // namespace vx
