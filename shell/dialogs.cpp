/*
 * Shows a modal question box over the visible window and returns the button that was released. ask
 * saves the planes 0..2 picture under the box into the save buffer, then draws the box and its
 * buttons. It swaps the current button list for the box's own and runs its own mouse and keyboard
 * loop until an answer comes. Afterwards it restores the main list, the picture and the level
 * meters. The list used is the one set by setDialogButtons, or the yes/no pair when that list is
 * empty. nuke sets the four-button list, asks, and clears the song, the instruments or both.
 */
#include "shell/dialogs.h"

#include <cstring>

#include "editors/block_operations.h"
#include "editors/instrument_editor.h"
#include "editors/pattern_editor.h"
#include "editors/pattern_table.h"
#include "editors/undo_commands.h"
#include "screen/drawing.h"
#include "screen/pictures.h"
#include "screen/text.h"
#include "screen/video_mode.h"
#include "shell/clear_song.h"
#include "shell/input_dispatch.h"
#include "shell/level_meters.h"
#include "shell/quit.h"
#include "shell/recovery_copy.h"
#include "shell/tracker.h"

namespace vx {

namespace {

constexpr uint8_t kDialogLight = 7;
constexpr uint8_t kDialogDark = 1;
constexpr uint16_t kDialogButtonWidth = 56;
constexpr uint16_t kDialogButtonHeight = 20;

constexpr Button dialogButton(uint16_t x, const char* label) {
    // drawDialog overwrites y with the box's top plus kButtonsDy before drawing.
    return {{kBoxNoFill, x, 0, kDialogButtonWidth, kDialogButtonHeight, kDialogLight, kDialogDark}, label};
}

// "NoPε" on the left, "YεS" on the right, but "YεS" is answer 0.
constexpr std::array<Button, kYesNoButtonCount> kYesNoButtons = {{
    dialogButton(424, "Y\xEES"),
    dialogButton(240, "NoP\xEE"),
}};
constexpr std::array<Button, kNukeButtonCount> kNukeButtons = {{
    dialogButton(224, "NoP\xEE"),
    dialogButton(312, "iNSTR."),
    dialogButton(376, "SoNG"),
    dialogButton(440, "ALL"),
}};

// The box is 288 / 8 = 36 bytes wide and starts at byte 216 / 8 = 27.
constexpr int kBytesWide = kDialogWidth / 8;
constexpr int kByteColumn = kDialogX / 8;
constexpr int kPictureOffset = kTextScreenBytes;  // after the text screen in the save buffer
// One plane's share of the saved picture is 36 × 96 = 3456 bytes.
constexpr int kPlaneBytes = kBytesWide * kDialogHeight;
// The three planes must fit after the text screen copy inside the save buffer.
static_assert(kPictureOffset + kDialogSaveBytes <= kSaveBufferParagraphs * 16);

constexpr int kButtonsDy = 69;
constexpr int kTitleDy = 21;
constexpr int kQuestionDy = 37;
constexpr int kTextColumns = 36;
constexpr int kFirstTextColumn = 27;

constexpr uint16_t kLeftButton = 1;
// 0x0D is the Enter character and 0x1B the Escape character of a BIOS key.
constexpr uint8_t kYesKeys[] = {'y', 'Y', 0x0D};
constexpr uint8_t kNoKeys[] = {0x1B, 'n', 'N'};

uint8_t* savedPicture(Tracker& t) {
    return t.shell.saveBuffer + kPictureOffset;
}

void savePicture(Tracker& t, int top) {
    Machine& pc = t.pc;
    uint8_t* out = savedPicture(t);
    for (int p = 0; p < 3; ++p) {
        // Planes are read one at a time, line by line, so the buffer holds plane 0, then plane 1,
        // then plane 2, each kPlaneBytes long; restorePicture expects this layout.
        planar::selectReadPlane(pc, p);
        for (int line = 0; line < kDialogHeight; ++line) {
            const uint32_t at = planar::address(kDialogX, top + line);
            for (int b = 0; b < kBytesWide; ++b)
                *out++ = pc.vga.readMemory(at + static_cast<uint32_t>(b));
        }
    }
    // Read plane 0 is selected again afterwards.
    planar::selectReadPlane(pc, 0);
}

void restorePicture(Tracker& t, int top) {
    const uint8_t* saved = savedPicture(t);
    const uint8_t* const planes[3] = {saved, saved + kPlaneBytes, saved + 2 * kPlaneBytes};
    planar::blitPicture(t.pc, kByteColumn, top, kBytesWide, kDialogHeight, planes);
}

// Six copies of the background texture across, two down, from the box's corner.
void fillBoxBackground(Tracker& t, int top) {
    const PlanarPicture& texture = backgroundTexture();
    const uint8_t* const planes[3] = {texture.plane(0), texture.plane(1), texture.plane(2)};
    // The tile counts come from integer division, so any remainder of the box is left without a
    // tile.
    for (int down = 0; down < kDialogHeight / kTextureSize; ++down)
        for (int across = 0; across < kBytesWide / kTextureRowBytes; ++across)
            planar::blitPicture(t.pc, kByteColumn + across * kTextureRowBytes, top + down * kTextureSize,
                                kTextureRowBytes, kTextureSize, planes);
}

void drawCentred(Tracker& t, int line, const char* text) {
    const int length = static_cast<int>(std::strlen(text));
    // Text is centred in 36 columns from column 27: a 20-character text starts at 27 + 8 = 35, and
    // an odd leftover column falls to the right.
    drawCellText(t, line, kFirstTextColumn + (kTextColumns - length) / 2, text);
}

void drawDialog(Tracker& t, ButtonList buttons, const DialogText& text, int top) {
    const auto y = static_cast<uint16_t>(top);
    // Each button's y follows the box's top, which depends on the scroll position.
    for (Button& button : buttons)
        button.box.y = static_cast<uint16_t>(top + kButtonsDy);
    waitRetrace(t);
    fillBoxBackground(t, top);
    fillRect(t, 227, top + 12, 268, 48, 0);
    drawBox(t, {kBoxNoFill, 217, static_cast<uint16_t>(y + 1), 286, 94, 6, 2});
    drawBox(t, {kBoxNoFill, 226, static_cast<uint16_t>(y + 11), 268, 50, 2, 6});
    drawBox(t, {kBoxNoFill, kDialogX, y, kDialogWidth, kDialogHeight, 0, 0});
    for (const Button& button : buttons)
        drawButton(t, button);
    drawCentred(t, top + kTitleDy, text.title);
    drawCentred(t, top + kQuestionDy, text.question);
}

bool isOneOf(uint8_t character, const auto& keys) {
    for (uint8_t key : keys)
        if (character == key)
            return true;
    return false;
}

// The box's own loop: the mouse and, for a yes/no question, a few keys.
int16_t waitForAnswer(Tracker& t, ButtonList buttons, bool yesNo) {
    ShellState& shell = t.shell;
    for (;;) {
        // A quit request is checked on every pass.
        quitIfRequested(t);
        const MouseDriver::State mouse = t.pc.mouse.read();
        shell.mouseButtons = mouse.buttons;
        shell.mouseX = mouse.x;
        shell.mouseY = mouse.y;
        // The pointer and the pressed look are redrawn only when the mouse has moved.
        if (shell.mouseX != shell.lastPointerX || shell.mouseY != shell.lastPointerY) {
            shell.lastPointerX = shell.mouseX;
            shell.lastPointerY = shell.mouseY;
            followPointer(t, shell.mouseX, shell.mouseY);
            refreshPressedButtonLook(t);
        }
        const bool left = shell.mouseButtons & kLeftButton;
        // On the press edge, previousLeft turns 1 and the buttons are hit-tested for a press.
        if (left && shell.previousLeft == 0) {
            shell.previousLeft = 1;
            shell.clickX = shell.mouseX;
            shell.clickY = shell.mouseY;
            hitTest(t, buttons, shell.clickX, shell.clickY, HitPhase::Press);
        }
        // On the release edge, the loop ends only if a button was being held; a release with
        // nothing held just resets previousLeft.
        if (!left && shell.previousLeft == 1) {
            shell.previousLeft = 0;
            if (t.input.tracking.heldButton != kNoButton) {
                shell.clickX = shell.mouseX;
                shell.clickY = shell.mouseY;
                hitTest(t, buttons, shell.clickX, shell.clickY, HitPhase::Release);
                // releasedButton comes from the release hit test just made; per the header, -1
                // means the release was outside the pressed button.
                return t.input.tracking.releasedButton;
            }
        }
        if (t.pc.keyboard.keyWaiting()) {
            const BiosKey key = t.pc.keyboard.readKey();
            // Keys are read and dropped while the left button is down, and for any list other than
            // yes/no.
            if (left || !yesNo)
                continue;
            if (isOneOf(key.character, kYesKeys))
                return kAnswerYes;
            if (isOneOf(key.character, kNoKeys))
                return kAnswerNo;
        }
    }
}

}  // namespace

// Each state holds its own copies of the constant button arrays, whose y values drawDialog
// changes.
DialogState::DialogState() : yesNoButtons(kYesNoButtons), nukeButtons(kNukeButtons) {}

void setDialogButtons(Tracker& t, ButtonList buttons) {
    t.dialog.buttons = buttons;
}

void useYesNoButtons(Tracker& t) {
    // An empty list makes the next ask use the yes/no buttons.
    t.dialog.buttons = {};
}

int16_t ask(Tracker& t, const DialogText& text) {
    DialogState& dialog = t.dialog;
    const bool yesNo = dialog.buttons.empty();
    const ButtonList buttons = yesNo ? ButtonList(dialog.yesNoButtons) : dialog.buttons;
    // The box follows the current scroll: its top sits 192 lines below the window's top.
    dialog.windowTop = t.screen.scrollTop;
    const int top = dialog.windowTop + kDialogOffsetFromTop;

    savePicture(t, top);
    drawDialog(t, buttons, text, top);
    setCurrentButtonList(t, buttons);
    dialog.result = waitForAnswer(t, buttons, yesNo);
    useMainButtonList(t);
    restorePicture(t, top);
    clearLevelMeters(t);
    return dialog.result;
}

void nuke(Tracker& t) {
    setDialogButtons(t, t.dialog.nukeButtons);
    const int16_t answer = ask(t, kNukeQuestion);
    // The yes/no list is restored before the answer is acted on, so later questions are yes/no
    // again.
    useYesNoButtons(t);

    const bool song = answer == kNukeSong || answer == kNukeAll;
    const bool instruments = answer == kNukeInstruments || answer == kNukeAll;
    // A release outside a button shows "aborted" and changes nothing; NoPε returns without a
    // message.
    if (answer == kAnswerOutside) {
        showAborted(t);
        return;
    }
    if (!song && !instruments)
        return;
    // A recovery copy is kept and the change is named before any data is cleared.
    keepRecoveryCopyBeforeDiscard(t);
    nameSongChange(t, song && instruments ? "nuke all" : song ? "nuke song" : "nuke instruments");
    if (song)
        clearSong(t);
    if (instruments) {
        // A playing song reads its instruments from the timer interrupt.
        InterruptsDisabled guard(t.pc.interruptFlag());
        resetInstruments(t.song);
    }
    // Only the views whose data was cleared are redrawn.
    if (song) {
        drawPatternView(t);
        redrawPatternTable(t);
    }
    if (instruments)
        drawInstrumentList(t);
    showAllRight(t);
}

}  // namespace vx
