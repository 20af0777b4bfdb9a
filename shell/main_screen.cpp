/*
 * Builds the main screen in one fixed order: background, logo, boxes, labels, status line, pattern
 * view and cursor, lists, pattern table, instrument list, buttons, muted-channel pictures and text
 * fields, and last the blackened edge columns. initScreen sets the video mode before drawing.
 * drawScreen can also be called on its own to repaint everything over the current mode.
 */
#include "shell/main_screen.h"

#include "editors/instrument_editor.h"
#include "editors/pattern_editor.h"
#include "editors/pattern_table.h"
#include "files/file_browser.h"
#include "screen/screen_layout.h"
#include "screen/status_line.h"
#include "screen/text.h"
#include "screen/video_mode.h"
#include "shell/input_dispatch.h"
#include "shell/text_fields.h"
#include "shell/tracker.h"

namespace vx {

namespace {

// The instrument list's outermost columns, blackened after its boxes.
struct EdgeLine {
    int x, y;
};
// Four vertical lines, each 64 pixels long and drawn in colour 0: at x 0 and x 719, starting at y
// 501 and again at y 591.
constexpr EdgeLine kInstrumentListEdges[] = {{0, 501}, {719, 501}, {719, 591}, {0, 591}};
constexpr int kInstrumentListEdgeLength = 64;

}  // namespace

void initScreen(Tracker& t) {
    setScreenMode(t);
    drawScreen(t);
}

void drawScreen(Tracker& t) {
    constexpr uint8_t kLabelColour = 6;
    fillBackground(t);
    drawLogo(t);
    for (const Box& box : kScreenBoxes)
        drawBox(t, box);
    for (const Label& label : kScreenLabels)
        drawOutlinedText(t, label.x, label.y, label.text, kLabelColour);
    showStatus(t, kWelcomeMessage);
    drawPatternView(t);
    drawPatternCursor(t);
    drawList(t);
    redrawPatternTable(t);
    drawInstrumentList(t);
    for (const Button& button : t.layout.buttons)
        drawButton(t, button);
    ChannelEnableMask enabled;
    {
        // The mask is copied under the guard, so the drawing below runs with interrupts on again.
        InterruptsDisabled guard(t.pc.interruptFlag());
        enabled = t.channelEnableMask;
    }
    // A set bit n means channel n plays; each clear bit gets the muted picture. For example, mask
    // 0b110 marks only channel 0 as muted.
    for (int channel = 0; channel < kTrackCount; ++channel)
        if (!(enabled >> channel & 1))
            drawMutedPicture(t, channel);
    refreshTextFields(t);
    // These are drawn after the boxes and fields, so nothing painted earlier covers the edges.
    for (const EdgeLine& edge : kInstrumentListEdges)
        drawVLine(t, edge.x, edge.y, kInstrumentListEdgeLength, 0);
    // After a full redraw no list row counts as highlighted, so the hover refresh that follows
    // starts from none.
    t.layout.highlightedListRow = kNoListRow;
    refreshFileListHover(t);
}

}  // namespace vx
