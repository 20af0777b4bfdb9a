#include "shell/click_regions.h"

#include <algorithm>
#include <array>
#include <climits>

#include "editors/block_operations.h"
#include "editors/instrument_editor.h"
#include "editors/pattern_editor.h"
#include "files/file_commands.h"
#include "screen/screen_layout.h"
#include "shell/text_fields.h"
#include "shell/tracker.h"
#include "song/play_control.h"

namespace vx {

namespace {

// Channel c's switch is its meter area, 64 pixels of every 72 from x = 40.
void channelSwitchClick(Tracker& t, int x, int) {
    const int channel = (x - kMeterAreaX) / kMeterAreaStep;
    const int within = (x - kMeterAreaX) % kMeterAreaStep;
    if (channel >= kTrackCount || within >= kMeterAreaWidth)
        return;
    bool nowAudible;
    {
        InterruptsDisabled guard(t.pc.interruptFlag());
        t.channelEnableMask ^= static_cast<ChannelEnableMask>(1u << channel);
        nowAudible = t.channelEnableMask >> channel & 1;
    }
    if (nowAudible)
        clearMeterArea(t, channel);
    else
        drawMutedPicture(t, channel);
}

void textFieldClick(Tracker& t, int x, int y) {
    activateTextFieldByClick(t, x, y);
}

// The field of a track under each of its nine character cells: the note's
// three, the instrument, a blank, the command, the two digits, a blank.
constexpr uint8_t kFieldOfCell[9] = {0, 0, 0, 1, 1, 2, 3, 4, 4};
static_assert(sizeof kFieldOfCell == kPatternView.cellsPerTrack);
constexpr int kLastTrack = kTrackCount - 1;

void patternAreaClick(Tracker& t, int x, int y) {
    eraseInstrumentCursor(t);
    erasePatternCursor(t);
    const PatternViewLayout& view = kPatternView;
    const int cell = x < view.firstTrackX ? 0 : (x - view.firstTrackX) / view.cellWidth;
    int track = cell / view.cellsPerTrack;
    int within = cell % view.cellsPerTrack;
    if (track > kLastTrack) {
        track = kLastTrack;
        within = view.cellsPerTrack - 1;
    }
    t.editor.cursorColumn = static_cast<uint8_t>(view.fieldsPerTrack * track + kFieldOfCell[within]);
    if (!somethingPlays(t)) {
        // Seven rows above the cursor row, the double-height cursor row
        // counting as one, seven below.
        int shown = y < view.firstRowLine ? 0 : (y - view.firstRowLine) / view.rowSpacing;
        if (shown >= view.rowsAroundCursor + 1)
            --shown;
        t.editor.row =
            static_cast<uint8_t>(std::clamp(t.editor.row + shown - view.rowsAroundCursor, 0, kRowsPerPattern - 1));
        drawPatternView(t);
        if (markingUnderWay(t))
            markFollow(t);
    }
    t.shell.focus = Focus::PatternEditor;
    drawPatternCursor(t);
}

// The instrument column under each character cell (counted from x = 24) of
// the instrument list: name characters one to one, then the register fields.
struct ColumnRun {
    uint8_t firstCell, lastCell, column;
};
constexpr ColumnRun kColumnRuns[] = {
    {19, 21, 19}, {22, 22, 20}, {23, 24, 21}, {25, 26, 22}, {27, 28, 23}, {29, 30, 24}, {31, 32, 25}, {33, 33, 26},
    {34, 35, 27}, {36, 37, 28}, {38, 38, 29}, {39, 40, 30}, {41, 41, 31}, {42, 43, 32}, {44, 44, 33}, {45, 46, 34},
    {47, 47, 35}, {48, 49, 36}, {50, 52, 37}, {53, 53, 38}, {54, 55, 39}, {56, 57, 40}, {58, 59, 41}, {60, 61, 42},
    {62, 63, 43}, {64, 64, 44}, {65, 66, 45}, {67, 68, 46}, {69, 69, 47}, {70, 71, 48}, {72, 72, 49}, {73, 74, 50},
    {75, 75, 51}, {76, 77, 52}, {78, 78, 53}, {79, 80, 54}, {81, 83, 55}, {84, 84, 56}, {85, 85, 57},
};
constexpr int kInstrumentCells = 86;
constexpr int kNameCells = 19;

constexpr std::array<uint8_t, kInstrumentCells> makeInstrumentColumns() {
    std::array<uint8_t, kInstrumentCells> columns{};
    for (int cell = 0; cell < kNameCells; ++cell)
        columns[cell] = static_cast<uint8_t>(cell);
    for (const ColumnRun& run : kColumnRuns)
        for (int cell = run.firstCell; cell <= run.lastCell; ++cell)
            columns[cell] = run.column;
    return columns;
}
constexpr std::array<uint8_t, kInstrumentCells> kInstrumentColumnOfCell = makeInstrumentColumns();

constexpr int kFirstInstrumentCell = 3;
constexpr int kFirstInstrumentLine = 504;
constexpr int kInstrumentLineSpacing = 12;
constexpr int kInstrumentsAboveCurrent = 5;

void instrumentAreaClick(Tracker& t, int x, int y) {
    erasePatternCursor(t);
    eraseInstrumentCursor(t);
    const int cell = std::clamp(x / 8 - kFirstInstrumentCell, 0, kInstrumentCells - 1);
    t.editor.instrumentColumn = kInstrumentColumnOfCell[cell];
    int shown = y < kFirstInstrumentLine ? 0 : (y - kFirstInstrumentLine) / kInstrumentLineSpacing;
    if (shown >= kInstrumentsAboveCurrent + 1)
        --shown;
    t.editor.currentInstrument = static_cast<uint8_t>(
        std::clamp(t.editor.currentInstrument + shown - kInstrumentsAboveCurrent, 0, kInstrumentCount - 1));
    drawInstrumentList(t);
    t.shell.focus = Focus::InstrumentEditor;
    drawInstrumentCursor(t);
}

void fileListClick(Tracker& t, int, int y) {
    clickListLine(t, (y - kFileList.top) / kFileList.rowHeight);
}

struct ClickRegion {
    int left, top, right, bottom;  // bounds included
    void (*click)(Tracker& t, int x, int y);
};

// Tested in this order, every one that holds the point: only the pattern
// and instrument areas share a line (y = 480). The text fields test their
// own frames.
constexpr ClickRegion kClickRegions[] = {
    {kMeterAreaX, 231, INT_MAX, 263, channelSwitchClick},
    {0, 0, INT_MAX, INT_MAX, textFieldClick},
    {0, 270, INT_MAX, 480, patternAreaClick},
    {0, 480, INT_MAX, 690, instrumentAreaClick},
    {428, kFileList.top, 678, 149, fileListClick},
};

}  // namespace

void clickRegions(Tracker& t, int x, int y) {
    for (const ClickRegion& region : kClickRegions)
        if (region.left <= x && x <= region.right && region.top <= y && y <= region.bottom)
            region.click(t, x, y);
}

}  // namespace vx
