#include "song/play_control.h"

#include "platform/interrupts.h"
#include "shell/main_loop.h"
#include "shell/tracker.h"

namespace vx {

// The replay engine is not built yet: nothing starts playing.
void playSong(Tracker&) {}
void playPattern(Tracker&) {}
void showPlayStatus(Tracker&) {}

void stopTimer(Tracker& t) {
    InterruptsDisabled guard(t.pc.interruptFlag());
    if (t.play.playing == 0)
        return;
    loadTimerCount(t, kSystemTimerDivisor);
    t.pc.setTimerVector(t.savedTimerVector);
    t.play.playing = 0;
}

}  // namespace vx
