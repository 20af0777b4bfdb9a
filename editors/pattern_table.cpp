#include "editors/pattern_table.h"

#include <algorithm>

#include "editors/pattern_editor.h"
#include "editors/undo_commands.h"
#include "screen/font.h"
#include "screen/text.h"
#include "shell/play_commands.h"
#include "shell/tracker.h"

namespace vx {

namespace {

constexpr uint8_t kPlaying = 0xFF;
constexpr uint8_t kHighestPattern = kPatternCount - 1;

// The five lines of the view: which entry each shows, relative to the
// position, and where.
struct TableLine {
    int offset;
    int y;
    TextSize size;
};
constexpr TableLine kTableLines[] = {
    {-2, 14, TextSize::Normal}, {-1, 27, TextSize::Normal}, {0, 44, TextSize::Double},
    {1, 70, TextSize::Normal},  {2, 83, TextSize::Normal},
};
constexpr int kTableByteColumn = 2;  // x = 16
constexpr int kLineLength = 6;       // "000-00"

void markEdited(Tracker& t) {
    t.song.edited = 1;
}

// The pattern view and the table after the position or an entry changed.
void redrawBoth(Tracker& t) {
    drawPatternView(t);
    redrawPatternTable(t);
}

// A running play follows the editor to its new position; a looping pattern
// becomes the pattern there.
void movePlayTo(Tracker& t, uint8_t position) {
    InterruptsDisabled guard(t.pc.interruptFlag());
    PlayState& play = t.play;
    if (play.playing != kPlaying)
        return;
    play.orderPosition = position;
    if (play.playMode == PlayMode::Pattern) {
        play.loopStartPosition = position;
        play.endPosition = position;
    }
}

void moveTo(Tracker& t, int position) {
    t.editor.orderPosition = static_cast<uint8_t>(position);
    redrawBoth(t);
    movePlayTo(t, t.editor.orderPosition);
}

int songLength(const Tracker& t) {
    return std::clamp<int>(t.song.songLength, 1, kOrderTableSize);
}

// The position, kept inside the table even for a song that a damaged file
// left with a position past its end.
int position(const Tracker& t) {
    return std::min<int>(t.editor.orderPosition, songLength(t) - 1);
}

}  // namespace

void previousPosition(Tracker& t) {
    if (t.editor.orderPosition == 0)
        return;
    moveTo(t, std::max(position(t) - 1, 0));
}

void nextPosition(Tracker& t) {
    if (t.editor.orderPosition >= songLength(t) - 1)
        return;
    moveTo(t, t.editor.orderPosition + 1);
}

// The repeats of one press of a pattern-number arrow are one change.
void namePatternNumberChange(Tracker& t) {
    nameSongChange(t, "pattern number", t.shell.leftPresses);
}

void patternNumberUp(Tracker& t) {
    namePatternNumberChange(t);
    markEdited(t);
    uint8_t& entry = t.song.orderTable[position(t)];
    if (entry >= kHighestPattern)
        return;
    ++entry;
    redrawBoth(t);
}

void patternNumberDown(Tracker& t) {
    namePatternNumberChange(t);
    markEdited(t);
    uint8_t& entry = t.song.orderTable[position(t)];
    if (entry == 0)
        return;
    entry = std::min<uint8_t>(entry - 1, kHighestPattern);
    redrawBoth(t);
}

void insertEntry(Tracker& t) {
    const int length = songLength(t);
    if (length == kOrderTableSize)
        return;
    stopPlay(t);
    nameSongChange(t, "table insert");
    markEdited(t);
    const int at = position(t);
    uint8_t* table = t.song.orderTable;
    std::copy_backward(table + at, table + length, table + length + 1);
    t.song.songLength = static_cast<uint8_t>(length + 1);
    redrawPatternTable(t);
}

void deleteEntry(Tracker& t) {
    stopPlay(t);
    nameSongChange(t, "table delete");
    markEdited(t);
    const int length = songLength(t);
    const int at = position(t);
    uint8_t* table = t.song.orderTable;
    if (at < length - 1) {
        std::copy(table + at + 1, table + length, table + at);
        t.song.songLength = static_cast<uint8_t>(length - 1);
    } else if (at > 0) {
        t.song.songLength = static_cast<uint8_t>(length - 1);
        t.editor.orderPosition = static_cast<uint8_t>(at - 1);
    } else {
        table[0] = 0;
    }
    redrawBoth(t);
}

void redrawPatternTable(Tracker& t) {
    const int length = t.song.songLength;
    const int at = t.editor.orderPosition;
    for (const TableLine& line : kTableLines) {
        const int entry = at + line.offset;
        char text[kLineLength + 1];
        if (entry < 0 || entry >= length || entry >= kOrderTableSize) {
            std::fill_n(text, kLineLength, static_cast<char>(kCharBlank));
        } else {
            text[0] = static_cast<char>('0' + entry / 100);
            formatTwoDigits(static_cast<uint8_t>(entry % 100), text, 1);
            text[3] = '-';
            formatTwoDigits(t.song.orderTable[entry], text, 4);
        }
        text[kLineLength] = 0;
        drawCellText(t, line.y, kTableByteColumn, text, line.size);
    }
}

}  // namespace vx
