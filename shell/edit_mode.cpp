/*
 * Sets the editor's edit-mode flag and recolours palette entry 8, the pointer's colour, to match
 * it.
 */
#include "shell/edit_mode.h"

#include "platform/vga_registers.h"
#include "shell/tracker.h"

namespace vx {

namespace {

constexpr int kPointerColour = 8;

void setPointerColour(Tracker& t, const PaletteEntry& colour) {
    // Both palettes take the colour so that later palette writes keep it, and the DAC is written
    // at once so the change shows now.
    t.screen.targetPalette[kPointerColour] = colour;
    t.screen.workingPalette[kPointerColour] = colour;
    t.pc.out(vga::kDacWriteIndex, kPointerColour);
    for (uint8_t component : colour)
        t.pc.out(vga::kDacData, component);
}

}  // namespace

void editModeOn(Tracker& t) {
    t.editor.editMode = true;
    setPointerColour(t, kPointerRed);
}

void editModeOff(Tracker& t) {
    t.editor.editMode = false;
    setPointerColour(t, kPointerWhite);
}

}  // namespace vx
