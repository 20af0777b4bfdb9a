/*
 * Prepares the tracker before the main loop. It checks for the mouse and the chip, allocates
 * pattern and buffer memory, and saves the DOS text screen and cursor for shutdown to restore. It
 * then reads drives and directory, resets instruments and history, draws the screen and fades it
 * in. A missing mouse, chip or memory prints a DOS string and terminates at once.
 */
#include "shell/startup.h"

#include <cstring>

#include "editors/undo_commands.h"
#include "files/file_browser.h"
#include "screen/video_mode.h"
#include "shell/edit_mode.h"
#include "shell/main_screen.h"
#include "shell/palette_fade.h"
#include "shell/recovery_copy.h"
#include "shell/tracker.h"
#include "song/chip_access.h"

namespace vx {

namespace {

// The three start-up messages, in code page 437, each ended by LF, CR and the
// "$" that ends a DOS string.
constexpr char kNoMouseMessage[] = "wH\xEER\xEE tH\xEE h\xEELL's yoUR moUSE dUD\xEE ?\n\r$";
constexpr char kNoChipMessage[] =
    "wH\xEER\xEE tH\xEE h\xEELL's yoUR aDLiB soU\xEF"
    "DCARD dUD\xEE ?\n\r$";
constexpr char kNoMemoryMessage[] = "rU\xEF\xEF\xA1\xEFG oUT o\x9F m\xEEMoR\x9D. soRR\x9D.\n\r$";

// What the program itself occupies, for the memory block shrink.
constexpr uint16_t kProgramParagraphs = 0x1000;

[[noreturn]] void giveUp(Tracker& t, const char* message) {
    t.pc.dos.printString(reinterpret_cast<const uint8_t*>(message));
    t.pc.dos.terminate(0);
}

uint8_t* obtain(Tracker& t, uint16_t paragraphs) {
    uint8_t* block = t.pc.dos.allocate(paragraphs);
    if (!block)
        giveUp(t, kNoMemoryMessage);
    return block;
}

}  // namespace

void startUp(Tracker& t) {
    Machine& pc = t.pc;
    // Shrinking the program's own block first leaves DOS memory free for the allocations below.
    pc.dos.shrinkProgramBlock(kProgramParagraphs);

    if (!pc.mouse.reset())
        giveUp(t, kNoMouseMessage);

    detectChip(t);
    if (!t.chip.present)
        giveUp(t, kNoChipMessage);

    setPlaybackDefaults(t);

    // Each pattern gets its own block, zeroed over kPatternBytes.
    for (int p = 0; p < kPatternCount; ++p) {
        t.song.patterns[p] = obtain(t, kPatternBlockParagraphs);
        std::memset(t.song.patterns[p], 0, kPatternBytes);
    }
    t.song.songLength = 1;

    t.shell.saveBuffer = obtain(t, kSaveBufferParagraphs);
    // Copied before the graphics mode replaces the text screen; shutdown copies these 4000 bytes
    // back.
    std::memcpy(t.shell.saveBuffer, pc.vga.textMemory(), kTextScreenBytes);
    const TextCursor cursor = pc.vga.textCursor();
    // The row goes in the high byte and the column in the low byte: row 24, column 0 gives 0x1800.
    t.shell.savedCursor = static_cast<uint16_t>(cursor.row << 8 | cursor.column);

    t.shell.directoryBuffer = obtain(t, kDirectoryBufferParagraphs);

    pointDiskTransferArea(t);
    // The current drive is saved and reselected around probing, so reading the directory happens
    // on the starting drive.
    const uint8_t drive = pc.dos.currentDrive();
    probeDrives(t);
    pc.dos.selectDrive(drive);
    readDirectory(t);

    resetInstruments(t.song);
    startNewHistory(t);

    initScreen(t);
    findRecoveryCopies(t);
    editModeOff(t);
    // The display is enabled only after drawing. The fade-in starts every faded colour from black.
    setDisplayEnabled(t, true);
    fadeIn(t);
}

}  // namespace vx
