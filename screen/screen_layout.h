#pragma once
#include <array>
#include <cstdint>

#include "screen/buttons.h"
#include "screen/drawing.h"

namespace vx {

struct Screen;

// A caption of the main screen, drawn outlined.
struct Label {
    uint16_t x, y;
    const char* text;
};

constexpr int kScreenBoxCount = 63;
extern const std::array<Box, kScreenBoxCount> kScreenBoxes;
extern const std::array<Label, 7> kScreenLabels;

// The welcome message of the status line, 32 characters.
extern const char kWelcomeMessage[];

constexpr int8_t kNoListRow = -1;

// What the main screen shows that commands change: the buttons' captions and
// disabled bits, and the file-list row under the pointer.
struct ScreenLayoutState {
    MainButtons buttons = initialMainButtons();
    int8_t highlightedListRow = kNoListRow;
};

// The level meter area of a channel: 64 x 32 pixels at x = 40 + 72 c, y = 232.
constexpr int kMeterAreaX = 40;
constexpr int kMeterAreaY = 232;
constexpr int kMeterAreaStep = 72;
constexpr int kMeterAreaWidth = 64;
constexpr int kMeterAreaHeight = 32;
inline int meterAreaX(int channel) {
    return kMeterAreaX + kMeterAreaStep * channel;
}
// The muted picture over a channel's meters.
void drawMutedPicture(Screen& s, int channel);
// Black again in planes 0..2: the meters of an audible channel start empty.
void clearMeterArea(Screen& s, int channel);

// The pattern view, one record for its drawing (editors/pattern_editor) and
// for the clicks and keys that move its cursor (shell/): fifteen rows, seven
// above and seven below the double-height cursor row, and nine tracks of nine
// character cells (the note's three, the instrument, a blank, the command,
// the parameter's two digits, a blank).
struct PatternViewLayout {
    int firstTrackX;       // where track 0's cells start
    int trackWidth;        // from one track to the next
    int cellWidth;         // one character cell
    int cellsPerTrack;     //
    int fieldsPerTrack;    // the cursor's places in a track: note, instrument, command, two digits
    int rowsAroundCursor;  // rows shown above the cursor row, and as many below
    int firstRowLine;      // the top row's text
    int rowSpacing;        //
    int cursorRowLine;     // the double-height cursor row
    int firstLowerLine;    // the first row below it
};
inline constexpr PatternViewLayout kPatternView = {40, 72, 8, 9, 5, 7, 278, 12, 366, 390};

// The file list, one record for its drawing (files/file_browser), its
// highlight (below) and the pointer over it (shell/): eight rows.
struct FileListLayout {
    int x;
    int top;
    int rowHeight;
    int rowWidth;
    int rows;
};
inline constexpr FileListLayout kFileList = {432, 54, 12, 240, 8};

// The file list's rows (0..7): the highlight sets plane 1 under a row, so its
// colour-6 text shows in colour 4 where the pointer has passed.
constexpr int kListRows = kFileList.rows;
void drawFileListHighlight(Screen& s, int row);
void eraseFileListHighlight(Screen& s, int row);

}  // namespace vx
