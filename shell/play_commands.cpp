/*
 * Play commands. Each start stops the current replay and ends block marking, then begins song or
 * pattern play at the editor's order position. showPlayStatus copies the replay's position back
 * into the editor and redraws.
 */
#include "shell/play_commands.h"

#include "editors/block_operations.h"
#include "editors/pattern_editor.h"
#include "editors/pattern_table.h"
#include "platform/interrupts.h"
#include "screen/status_line.h"
#include "shell/level_meters.h"
#include "shell/tracker.h"
#include "song/play_control.h"

namespace vx {

void playSong(Tracker& t) {
    stopPlay(t);
    endMarking(t);
    startSongPlay(t, t.editor.orderPosition);
}

void playPattern(Tracker& t) {
    stopPlay(t);
    endMarking(t);
    startPatternPlay(t, t.editor.orderPosition);
}

void stopPlay(Tracker& t) {
    showAllRight(t);
    stopReplay(t);
    clearLevelMeters(t);  // erases the meters drawn
}

void showPlayStatus(Tracker& t) {
    {
        // Order position and row are read together with interrupts off, so the two values belong
        // to the same moment.
        InterruptsDisabled guard(t.pc.interruptFlag());
        t.editor.orderPosition = t.play.orderPosition;
        t.editor.row = t.play.row;
    }
    drawPatternView(t);
    redrawPatternTable(t);
    showStatus(t, playStatusText(t).c_str());
}

}  // namespace vx
