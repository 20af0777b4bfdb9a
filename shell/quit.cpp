#include "shell/quit.h"

#include <cstring>

#include "screen/video_mode.h"
#include "shell/palette_fade.h"
#include "shell/tracker.h"
#include "song/chip_access.h"
#include "song/play_control.h"

namespace vx {

// The question box does not exist yet: quitting is not asked.
void quit(Tracker& t) { shutdown(t); }

void shutdown(Tracker& t) {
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
