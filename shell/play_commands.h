#pragma once

namespace vx {

struct Tracker;

// "Play song": from row 0 of the editor's order position on through the
// order table, wrapping to its start.
void playSong(Tracker& t);
// "Play ptn.": the pattern at the editor's order position, over and over.
void playPattern(Tracker& t);
// "Stop": timer back, chip silent, meters cleared. Safe when nothing plays.
void stopPlay(Tracker& t);

// Moves the editors to the play position and shows the play status; the
// main loop calls it when the replay has moved on.
void showPlayStatus(Tracker& t);

}  // namespace vx
