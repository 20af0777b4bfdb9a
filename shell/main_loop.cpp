/*
 * Runs one pass of the main loop: sample the mouse, do the timer-tick work, follow the replay,
 * auto-repeat a held button, follow the pointer, handle the left press and release, then give the
 * keyboard to an active text field, the right Alt/Ctrl play keys or one key of the key map, in
 * that order. A press command, a release without a release command, a close request or an active
 * text field ends the pass early, so later steps wait for the next one. Values shared with the
 * timer handler are read and cleared with interrupts disabled. mainLoopPass wraps each pass in
 * undo recording and the recovery-copy check.
 */
#include "shell/main_loop.h"

#include "editors/undo_commands.h"
#include "platform/interrupts.h"
#include "platform/keyboard.h"
#include "screen/video_mode.h"
#include "shell/input_dispatch.h"
#include "shell/level_meters.h"
#include "shell/play_commands.h"
#include "shell/quit.h"
#include "shell/recovery_copy.h"
#include "shell/text_fields.h"
#include "shell/tracker.h"
#include "song/play_control.h"

namespace vx {

namespace {

constexpr uint16_t kLeftButton = 1;
constexpr uint16_t kRightButton = 2;
// Counted in passes: after a press the counter is 25 and each pass counts it down, waiting a
// retrace, so the first repeat runs 24 passes later, then one every 4 passes.
constexpr uint8_t kRepeatAfterPress = 25;
constexpr uint8_t kRepeatInterval = 4;

void waitForRelease(Tracker& t, uint16_t flag) {
    // Spins until the key comes up, still checking for a quit request.
    while (t.pc.keyboard.shiftFlags() & flag)
        quitIfRequested(t);
}

void passBody(Tracker& t) {
    ShellState& shell = t.shell;
    quitIfRequested(t);

    // 1. The mouse, sampled once.
    const MouseDriver::State mouse = t.pc.mouse.read();
    // Stored once so every later step and the functions it calls see the same sample.
    shell.mouseButtons = mouse.buttons;
    shell.mouseX = mouse.x;
    shell.mouseY = mouse.y;

    // The window's close button asks as Escape does.
    if (t.pc.takeCloseRequest()) {
        quit(t);
        return;
    }

    // 2. Tick work: fast play while the right button is held, the meters.
    bool ticked;
    uint16_t divisor;
    {
        InterruptsDisabled guard(t.pc.interruptFlag());
        // Copied under the guard; the flag is cleared only after the meters are drawn.
        ticked = t.play.tickFlag != 0;
        divisor = t.play.timerDivisor;
    }
    if (ticked) {
        // While the right button is held each tick reloads the timer with the fast-forward
        // divisor; otherwise with the replay's own divisor.
        loadTimerCount(t, (shell.mouseButtons & kRightButton) ? kFastForwardDivisor : divisor);
        drawLevelMeters(t);
        InterruptsDisabled guard(t.pc.interruptFlag());
        t.play.tickFlag = 0;
    }

    // 3. Follow the replay.
    bool moved;
    {
        InterruptsDisabled guard(t.pc.interruptFlag());
        // The status line is redrawn only when the replay's position differs from the editor's.
        moved = t.play.playing && (t.play.orderPosition != t.editor.orderPosition || t.play.row != t.editor.row);
    }
    if (moved)
        showPlayStatus(t);

    // 4. Auto-repeat of a held button.
    if (shell.repeatCounter > 1) {
        waitRetrace(t);
        --shell.repeatCounter;
    } else if (shell.repeatCounter == 1 && pressedButtonHasPressCommand(t)) {
        shell.repeatCounter = kRepeatInterval;
        runPressedButtonPressCommand(t);
    }

    // 5. Follow the pointer.
    if (shell.mouseX != shell.lastPointerX || shell.mouseY != shell.lastPointerY) {
        shell.lastPointerX = shell.mouseX;
        shell.lastPointerY = shell.mouseY;
        followPointer(t, shell.mouseX, shell.mouseY);
        refreshPressedButtonLook(t);
        refreshFileListHover(t);
    }

    // 6. Left press.
    if ((shell.mouseButtons & kLeftButton) && shell.previousLeft == 0) {
        shell.previousLeft = 1;
        ++shell.leftPresses;
        shell.clickX = shell.mouseX;
        shell.clickY = shell.mouseY;
        const PressResult press = mousePress(t);
        // Armed for any press on an enabled button; whether it repeats depends on its press
        // command.
        if (press.onButton)
            shell.repeatCounter = kRepeatAfterPress;
        if (press.ranPressCommand)
            return;
    }

    // 7. Left release.
    if (!(shell.mouseButtons & kLeftButton) && shell.previousLeft == 1) {
        shell.previousLeft = 0;
        // A release after a press that hit no button only clears previousLeft and falls through.
        if (buttonHeld(t)) {
            shell.clickX = shell.mouseX;
            shell.clickY = shell.mouseY;
            const bool ranReleaseCommand = mouseRelease(t);
            // Releasing stops the auto-repeat.
            shell.repeatCounter = 0;
            if (!ranReleaseCommand)
                return;
        }
    }

    // 8. An active text field takes the keyboard.
    if (textFieldActive(t)) {
        textFieldKey(t);
        return;
    }

    // 9. Right Alt plays the pattern, right Ctrl the song, on release.
    const uint16_t flags = t.pc.keyboard.shiftFlags();
    // Alt is tested first, so with both held only the pattern plays; play starts after the key
    // comes up.
    if (flags & shift::kRightAlt) {
        waitForRelease(t, shift::kRightAlt);
        playPattern(t);
    } else if (flags & shift::kRightCtrl) {
        waitForRelease(t, shift::kRightCtrl);
        playSong(t);
    }

    // 10. At most one key; dropped while a mouse button is down.
    if (!t.pc.keyboard.keyWaiting())
        return;
    const BiosKey key = t.pc.keyboard.readKey();
    // The key is read either way, so it is consumed and dropped while any mouse button is down.
    if (shell.mouseButtons != 0)
        return;
    keyDispatch(t, key);
}

}  // namespace

void mainLoopPass(Tracker& t) {
    // Taken before the pass so recordSongChanges can compare against the state before this pass's
    // changes.
    const UndoView viewBefore = currentUndoView(t);
    passBody(t);
    recordSongChanges(t, viewBefore);
    keepRecoveryCopyWhenDue(t);
}

}  // namespace vx
