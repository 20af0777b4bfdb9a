#pragma once
#include <array>
#include <cstdint>

#include "platform/keyboard.h"
#include "song/song.h"

namespace vx {

struct Tracker;

// The instrument list around the current instrument.
void drawInstrumentList(Tracker& t);
// The cursor highlight on the instrument column of the current instrument,
// and the help text of that column.
void drawInstrumentCursor(Tracker& t);
void eraseInstrumentCursor(Tracker& t);
// A key for the instrument editor with edit mode on: name characters and
// parameter digits; other keys in a digit column only play notes.
void instrumentEditorKey(Tracker& t, BiosKey key);

// The field model: the eleven register bytes seen as 26 small numbers, twelve
// per cell and the connection and feedback.
constexpr int kInstrumentFieldCount = 26;
constexpr int kInstrumentColumnCount = 58;  // 20 name characters, then 38 digit places
constexpr int kInstrumentNameColumns = 20;
constexpr int kInstrumentLineLength = 90;

using InstrumentFields = std::array<uint8_t, kInstrumentFieldCount>;

InstrumentFields splitInstrumentFields(const Instrument& instrument);
// All eleven register bytes rebuilt from the fields: bits that no field
// covers become 0.
void joinInstrumentFields(const InstrumentFields& fields, Instrument& instrument);
uint8_t instrumentFieldMaximum(int field);

// Where a digit column (20..57) edits and shows.
struct DigitPlace {
    uint8_t field;
    bool tens;
    uint8_t linePosition;
};
DigitPlace digitPlace(int column);
// The character position of an instrument column in the instrument line.
int instrumentColumnPosition(int column);
// The help text shown for an instrument column.
const char* instrumentColumnHelp(int column);

// The 90 characters (and a zero) that show instrument `number` (0..25) in
// the list; any other number gives the blank line.
using InstrumentLine = std::array<char, kInstrumentLineLength + 1>;
InstrumentLine instrumentLine(const Song& song, int number);

}  // namespace vx
