#include "shell/quit.h"

#include <cstring>

#include "editors/block_operations.h"
#include "screen/video_mode.h"
#include "shell/dialogs.h"
#include "shell/palette_fade.h"
#include "shell/recovery_copy.h"
#include "shell/tracker.h"
#include "song/chip_access.h"
#include "song/play_control.h"

namespace vx {

void quit(Tracker& t) {
    // Only a plain "YεS" ends the program; a release outside the button (-1)
    // is a no like any other answer.
    if ((ask(t, kQuitQuestion) & 0xFF) != kAnswerYes) {
        showAllRight(t);
        return;
    }
    shutdown(t);
}

void quitIfRequested(Tracker& t) {
    if (t.pc.quitRequested())
        shutdown(t);
}

void shutdown(Tracker& t) {
    writeRecoveryCopy(t);
    Machine& pc = t.pc;
    stopTimer(t);
    detectChip(t);
    fadeOut(t);
    setDisplayEnabled(t, false);
    pc.vga.setMode(0x03);
    setDisplayEnabled(t, true);
    std::memcpy(pc.vga.textMemory(), t.shell.saveBuffer, kTextScreenBytes);
    pc.vga.setTextCursor({static_cast<uint8_t>(t.shell.savedCursor >> 8), static_cast<uint8_t>(t.shell.savedCursor)});
    pc.mouse.softwareReset();
    pc.dos.terminate(0);
}

}  // namespace vx
