/*
 * Empties the song in a fixed order: play is stopped before the data is cleared, then the position
 * and playback defaults are reset and the text fields redrawn.
 */
#include "shell/clear_song.h"

#include "shell/play_commands.h"
#include "shell/text_fields.h"
#include "shell/tracker.h"
#include "song/chip_access.h"

namespace vx {

void clearSong(Tracker& t) {
    stopPlay(t);
    clearSongData(t.song);
    t.editor.orderPosition = 0;
    setPlaybackDefaults(t);
    refreshTextFields(t);
}

}  // namespace vx
