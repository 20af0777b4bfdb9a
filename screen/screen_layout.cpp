#include "screen/screen_layout.h"

#include "screen/pictures.h"
#include "screen/screen.h"
#include "screen/status_line.h"

namespace vx {

namespace {

constexpr uint8_t kNone = kBoxNoFill;
constexpr int kChannels = 9;

// Every frame of the screen, in drawing order.
constexpr std::array<Box, kScreenBoxCount> makeScreenBoxes() {
    std::array<Box, kScreenBoxCount> boxes{};
    size_t n = 0;
    auto add = [&](uint8_t fill, int x, int y, int width, int height, uint8_t light, uint8_t dark) {
        boxes[n++] = {fill, uint16_t(x), uint16_t(y), uint16_t(width), uint16_t(height), light, dark};
    };
    add(kNone, 0, 0, 300, 108, 5, 1);     // pattern-table panel
    add(kNone, 0, 108, 300, 62, 5, 1);    // song name and author panel
    add(kNone, 300, 0, 420, 166, 5, 1);   // file panel
    add(kNone, 0, 166, 720, 30, 5, 1);    // play buttons and status
    add(kNone, 0, 196, 596, 30, 5, 1);    // edit buttons
    add(kNone, 596, 196, 124, 30, 0, 4);  // "Nuke!?" button
    add(kNone, 0, 226, 720, 44, 5, 1);    // level meters
    add(kNone, 0, 270, 720, 210, 5, 1);   // pattern view
    add(kNone, 0, 480, 720, 218, 5, 1);   // instrument editor
    for (int i = 0; i < kChannels; ++i)
        add(0, 38 + 72 * i, 230, 68, 36, 1, 5);  // level meter of channel i
    add(0, 6, 275, 20, 88, 1, 5);                // row numbers, upper rows
    for (int i = 0; i < kChannels; ++i)
        add(0, 38 + 72 * i, 275, 68, 88, 1, 5);  // track i, upper rows
    add(0, 694, 275, 20, 88, 1, 5);              // row numbers, upper rows
    add(0, 6, 387, 20, 88, 1, 5);                // row numbers, lower rows
    for (int i = 0; i < kChannels; ++i)
        add(0, 38 + 72 * i, 387, 68, 88, 1, 5);  // track i, lower rows
    add(0, 694, 387, 20, 88, 1, 5);              // row numbers, lower rows
    add(0, 0, 363, 720, 26, 1, 1);               // current row bar
    add(0, 0, 565, 720, 26, 1, 1);               // current instrument bar
    add(0, 392, 169, 300, 25, 1, 5);             // status line
    add(0, 428, 50, 250, 102, 1, 5);             // file list
    add(0, 10, 10, 60, 31, 1, 5);                // pattern table, entries before
    add(0, 10, 41, 60, 25, 1, 1);                // pattern table, current entry
    add(0, 10, 65, 60, 31, 1, 5);                // pattern table, entries after
    add(0, 428, 9, 270, 16, 5, 3);               // path
    add(0, 428, 26, 270, 16, 1, 5);              // "Filename:" field
    add(0, 84, 115, 202, 16, 1, 5);              // "Songname:" field
    add(0, 84, 140, 202, 16, 1, 5);              // "Author:" field
    for (int y : {500, 590}) {                   // the instrument list, upper and lower rows
        add(0, 0, y, 12, 66, 1, 5);              // letters
        add(0, 20, y, 166, 66, 1, 5);            // names
        add(0, 196, y, 240, 66, 1, 5);           // modulator fields
        add(0, 444, y, 240, 66, 1, 5);           // carrier fields
        add(0, 692, y, 28, 66, 1, 5);            // connection and feedback
    }
    add(0, 10, 666, 700, 22, 1, 5);      // instrument help line
    add(kNone, 307, 76, 110, 83, 0, 6);  // frame around the three save buttons
    if (n != kScreenBoxCount)
        throw "the box table is incomplete";
    return boxes;
}

constexpr uint8_t kHighlightPlane = 0x02;

}  // namespace

constexpr std::array<Box, kScreenBoxCount> kScreenBoxes = makeScreenBoxes();

const std::array<Label, 7> kScreenLabels = {{
    {384, 12, "Path:"},
    {352, 29, "Filename:"},
    {8, 118, "Songname:"},
    {24, 140, "Author:"},
    {332, 175, "Status:"},
    {0, 487, "    Instrument               Modulator                       Carrier"},
    {255, 12, "v1oo%"},
}};

const char kWelcomeMessage[] = "w\xEELCoM\xEE 2 VORBIX                ";
static_assert(sizeof kWelcomeMessage - 1 == kStatusLength);

void drawMutedPicture(Screen& s, int channel) {
    const PlanarPicture& muted = mutedPicture();
    const uint8_t* const planes[3] = {muted.plane(0), muted.plane(1), muted.plane(2)};
    planar::blitPicture(s.pc, meterAreaX(channel) / 8, kMeterAreaY, muted.widthBytes, muted.height, planes);
}

void clearMeterArea(Screen& s, int channel) {
    fillRect(s, meterAreaX(channel), kMeterAreaY, kMeterAreaWidth, kMeterAreaHeight, 0);
}

void drawFileListHighlight(Screen& s, int row) {
    fillRect(s, kFileList.x, kFileList.top + kFileList.rowHeight * row, kFileList.rowWidth, kFileList.rowHeight, 0xFF,
             kHighlightPlane);
}

void eraseFileListHighlight(Screen& s, int row) {
    fillRect(s, kFileList.x, kFileList.top + kFileList.rowHeight * row, kFileList.rowWidth, kFileList.rowHeight, 0,
             kHighlightPlane);
}

}  // namespace vx
