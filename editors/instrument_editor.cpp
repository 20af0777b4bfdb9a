/*
 * Edits and shows the instruments. Each instrument's register bytes are split into 26 small
 * numbers through kFieldLayouts, shown as one line of digits in a list around the current
 * instrument, and joined back into bytes after a digit is typed. Editor columns 0..19 edit the
 * name, and columns 20..57 each map to one digit place: a field, tens or ones, and a text
 * position. instrumentEditorKey picks nameKey or digitKey by column. Both write the song, mark it
 * edited, redraw the current line and step the cursor one column right. The cursor is a highlight
 * in one display plane plus the column's help text.
 */
#include "editors/instrument_editor.h"

#include <algorithm>
#include <iterator>

#include "editors/pattern_editor.h"
#include "editors/undo_commands.h"
#include "screen/drawing.h"
#include "screen/font.h"
#include "screen/text.h"
#include "shell/tracker.h"

namespace vx {
namespace {

// One field: where its bits live in the register image, and its help text.
struct FieldLayout {
    // Index into Instrument::registers of the byte that holds this field.
    InstrumentByte byte;
    // Position of the field's lowest bit within that byte.
    uint8_t shift;
    // Every maximum in the tables is one less than a power of two (1, 3, 7, 15, 63), which is what
    // lets it serve as the mask.
    uint8_t maximum;  // also the mask of its bits
    const char* help;
};

// The twelve fields of one cell, given for the modulator; the carrier's are
// the same in its own five bytes.
constexpr int kCellFieldCount = 12;
// Array order is the field number used by kDigitPlaces, so field 5 is the amplitude. Within each
// byte the fields take disjoint bits; kModE0 leaves its bits 2..7 to no field.
constexpr std::array<FieldLayout, kCellFieldCount> kModulatorFields = {{
    {kMod20, 0, 15, "Multiply-factor for frequence (0-15)."},
    {kMod20, 4, 1, "Cut high notes (0,1)."},
    {kMod20, 5, 1, "Set waveform-mode (0=normal, 1=endless)."},
    {kMod20, 6, 1, "Vibrato (0,1)."},
    {kMod20, 7, 1, "Tremolo (0,1)."},
    {kMod40, 0, 63, "Set amplitude (0=maximum -> 63=minimum)."},
    {kMod40, 6, 3, "Turn down high frequences (0-3)."},
    {kMod60, 4, 15, "Set the ATTACK-parameter of the waveform (0-15)."},
    {kMod60, 0, 15, "Set the DECAY-parameter of the waveform (0-15)."},
    {kMod80, 4, 15, "Set the SUSTAIN-parameter of the waveform (0-15)."},
    {kMod80, 0, 15, "Set the RELEASE-parameter of the waveform (0-15)."},
    {kModE0, 0, 3, "Type of the waveform (0,1,2 or 3)"},
}};
// Both fields share the one kC0 byte and become fields 24 and 25, after the two cells.
constexpr FieldLayout kConnectionField = {kC0, 0, 1, "Cell-connection of adlib-channel (0,1)"};
constexpr FieldLayout kFeedbackField = {kC0, 1, 7, "Feedback (0-7)"};
// Adding this distance to a modulator byte index gives the matching carrier byte.
constexpr uint8_t kCarrierOffset = kCar20 - kMod20;

// Fields 0..11 are the modulator layouts, 12..23 the same layouts moved by kCarrierOffset, then
// connection and feedback. Being constexpr, the table is built at compile time.
constexpr std::array<FieldLayout, kInstrumentFieldCount> makeFieldLayouts() {
    std::array<FieldLayout, kInstrumentFieldCount> fields{};
    for (int i = 0; i < kCellFieldCount; ++i) {
        fields[i] = kModulatorFields[i];
        fields[i + kCellFieldCount] = kModulatorFields[i];
        fields[i + kCellFieldCount].byte = static_cast<InstrumentByte>(kModulatorFields[i].byte + kCarrierOffset);
    }
    fields[2 * kCellFieldCount] = kConnectionField;
    fields[2 * kCellFieldCount + 1] = kFeedbackField;
    return fields;
}
constexpr std::array<FieldLayout, kInstrumentFieldCount> kFieldLayouts = makeFieldLayouts();

// Columns 20..57 in order: field, tens place or not, position in the line.
constexpr int kDigitColumnCount = kInstrumentColumnCount - kInstrumentNameColumns;
// A field whose maximum is 10 or more gets a tens and a ones place; the others get only a ones
// place. Modulator digits sit at positions 25..53, carrier digits at 56..84, connection at 87 and
// feedback at 89.
constexpr std::array<DigitPlace, kDigitColumnCount> kDigitPlaces = {{
    {0, true, 25},   {0, false, 26},  {1, false, 28},  {2, false, 30},  {3, false, 32},  {4, false, 34},
    {5, true, 36},   {5, false, 37},  {6, false, 39},  {7, true, 41},   {7, false, 42},  {8, true, 44},
    {8, false, 45},  {9, true, 47},   {9, false, 48},  {10, true, 50},  {10, false, 51}, {11, false, 53},
    {12, true, 56},  {12, false, 57}, {13, false, 59}, {14, false, 61}, {15, false, 63}, {16, false, 65},
    {17, true, 67},  {17, false, 68}, {18, false, 70}, {19, true, 72},  {19, false, 73}, {20, true, 75},
    {20, false, 76}, {21, true, 78},  {21, false, 79}, {22, true, 81},  {22, false, 82}, {23, false, 84},
    {24, false, 87}, {25, false, 89},
}};

// Position 0 holds the instrument letter, and the 20 name characters fill positions 3..22.
constexpr int kFirstNamePosition = 3;
constexpr char kNameHelp[] = "Name your instrument as you like.";

// Screen places of the list.
constexpr int kInstrumentsAround = 5;
constexpr int kLinesAboveCurrent[kInstrumentsAround] = {504, 516, 528, 540, 552};  // current - 5 .. - 1
// The current instrument is drawn double size here, so it needs more room than the 12-line steps
// of the other lines.
constexpr int kCurrentLine = 568;
constexpr int kLinesBelowCurrent[kInstrumentsAround] = {594, 606, 618, 630, 642};  // current + 1 .. + 5
constexpr int kCursorTop = 566;
constexpr int kCursorHeight = 24;
constexpr int kCellWidth = 8;
constexpr uint8_t kCursorPlane = 0x01;
constexpr int kHelpLine = 672;
constexpr int kHelpByteColumn = 3;
// The help area is cleared before each help text is drawn, so a shorter text leaves nothing of a
// longer one behind.
constexpr int kHelpAreaX = 14, kHelpAreaY = 670, kHelpAreaWidth = 500, kHelpAreaHeight = 14;

// Used for list slots with no instrument. Places that would hold the letter, name or digits show
// kCharBlank, and separators show spaces. line{} leaves the final zero in place.
InstrumentLine blankInstrumentLine() {
    InstrumentLine line{};
    for (int p = 0; p < kInstrumentLineLength; ++p) {
        const bool blank = p == 0 || (p >= 3 && p <= 22) || (p >= 25 && p <= 53) || (p >= 56 && p <= 84) || p >= 87;
        line[p] = static_cast<char>(blank ? kCharBlank : kCharSpace);
    }
    return line;
}

void drawCurrentInstrumentLine(Tracker& t) {
    drawCellText(t, kCurrentLine, 0, instrumentLine(t.song, t.editor.currentInstrument).data(), TextSize::Double);
}

// The old highlight is erased before the column changes, because eraseInstrumentCursor reads the
// column from the editor. The modulo wraps column 57 back to 0, the first name character.
void moveInstrumentCursorTo(Tracker& t, int column) {
    eraseInstrumentCursor(t);
    t.editor.instrumentColumn = static_cast<uint8_t>(column % kInstrumentColumnCount);
    drawInstrumentCursor(t);
}

// Control characters below space change nothing and are not named for the undo history. Space is
// stored as kNameBlank, not as a space.
void nameKey(Tracker& t, uint8_t character) {
    if (character < kCharSpace)
        return;  // arrows and the other control keys
    const uint8_t stored = character == kCharSpace ? kNameBlank : character;
    nameSongChange(t, "instrument name");
    t.song.instruments[t.editor.currentInstrument].name[t.editor.instrumentColumn] = stored;
    t.song.edited = 1;
    drawCurrentInstrumentLine(t);
    moveInstrumentCursorTo(t, t.editor.instrumentColumn + 1);
}

// Replaces one decimal digit of the field under the cursor and clamps the result to the field's
// maximum. Example: field 0 (maximum 15) holds 7, and typing 2 in its tens place gives 27, clamped
// to 15. Field 1 (maximum 1, ones place only) with 5 typed gives 5, clamped to 1. A key that is
// not a digit only auditions a note.
void digitKey(Tracker& t, BiosKey key) {
    Instrument& instrument = t.song.instruments[t.editor.currentInstrument];
    InstrumentFields fields = splitInstrumentFields(instrument);
    if (key.character < '0' || key.character > '9') {
        playNoteKey(t, key.scan);
        return;
    }
    const int digit = key.character - '0';
    const DigitPlace place = digitPlace(t.editor.instrumentColumn);
    const int value = fields[place.field];
    int changed = place.tens ? 10 * digit + value % 10 : 10 * (value / 10) + digit;
    if (changed > instrumentFieldMaximum(place.field))
        changed = instrumentFieldMaximum(place.field);
    fields[place.field] = static_cast<uint8_t>(changed);
    nameSongChange(t, "instrument edit");
    {
        // The replay takes an instrument's bytes when it starts a note: it
        // must never see half of an edit.
        InterruptsDisabled guard(t.pc.interruptFlag());
        // All 26 fields are written back together, so untouched fields are rebuilt from their
        // split values.
        joinInstrumentFields(fields, instrument);
        t.song.edited = 1;
    }
    drawCurrentInstrumentLine(t);
    moveInstrumentCursorTo(t, t.editor.instrumentColumn + 1);
}

}  // namespace

// Each field is (byte >> shift) & maximum. Example: a kMod40 byte of 0xC5 gives amplitude 5 from
// its low six bits and 3 for the high-frequency field from its top two.
InstrumentFields splitInstrumentFields(const Instrument& instrument) {
    InstrumentFields fields{};
    for (int i = 0; i < kInstrumentFieldCount; ++i) {
        const FieldLayout& layout = kFieldLayouts[i];
        fields[i] = static_cast<uint8_t>(instrument.registers[layout.byte] >> layout.shift & layout.maximum);
    }
    return fields;
}

// All bytes are built in a local buffer and copied out at the end. Each value is masked before
// shifting, so one above its maximum cannot spill into a neighbouring field's bits.
void joinInstrumentFields(const InstrumentFields& fields, Instrument& instrument) {
    uint8_t registers[kInstrumentRegisterCount] = {};
    for (int i = 0; i < kInstrumentFieldCount; ++i) {
        const FieldLayout& layout = kFieldLayouts[i];
        registers[layout.byte] =
            static_cast<uint8_t>(registers[layout.byte] | (fields[i] & layout.maximum) << layout.shift);
    }
    std::copy(std::begin(registers), std::end(registers), instrument.registers);
}

// field must be 0..25; it indexes the table unchecked.
uint8_t instrumentFieldMaximum(int field) {
    return kFieldLayouts[field].maximum;
}

// Columns below 20 clamp to the first digit place and columns above 57 to the last, so every
// column gives a table entry.
DigitPlace digitPlace(int column) {
    return kDigitPlaces[std::clamp(column - kInstrumentNameColumns, 0, kDigitColumnCount - 1)];
}

// Example: column 0 gives position 3, and column 20 gives 25, the tens digit of field 0.
int instrumentColumnPosition(int column) {
    if (column < kInstrumentNameColumns)
        return kFirstNamePosition + column;
    return digitPlace(column).linePosition;
}

const char* instrumentColumnHelp(int column) {
    if (column < kInstrumentNameColumns)
        return kNameHelp;
    // Every digit place of a field shows that field's one help text.
    return kFieldLayouts[digitPlace(column).field].help;
}

// Instrument 2, for example, starts with 'C'. The name and digit places are filled from the
// register bytes through splitInstrumentFields.
InstrumentLine instrumentLine(const Song& song, int number) {
    if (number < 0 || number >= kInstrumentCount)
        return blankInstrumentLine();
    InstrumentLine line{};
    // fill also overwrites the terminator slot, so the zero is written back on the next line.
    line.fill(static_cast<char>(kCharSpace));
    line[kInstrumentLineLength] = '\0';
    const Instrument& instrument = song.instruments[number];
    line[0] = static_cast<char>('A' + number);
    for (int i = 0; i < kInstrumentNameColumns; ++i) {
        // A zero byte (from a foreign file) would end the text early and lose
        // the parameters behind it; it looks blank either way.
        const uint8_t c = instrument.name[i];
        line[kFirstNamePosition + i] = static_cast<char>(c == 0 ? kCharBlank : c);
    }
    const InstrumentFields fields = splitInstrumentFields(instrument);
    for (const DigitPlace& place : kDigitPlaces) {
        const int value = fields[place.field];
        // A two-digit field's ones place rewrites the digit its tens place wrote.
        if (place.tens)
            formatTwoDigits(static_cast<uint8_t>(value), line.data(), place.linePosition);
        else
            line[place.linePosition] = static_cast<char>('0' + value % 10);
    }
    return line;
}

// Draws five lines above and five below the current one. Slots before A or past the last
// instrument come out blank: with current 1, the upper slots are -4..0, so four are blank and the
// fifth shows A.
void drawInstrumentList(Tracker& t) {
    const int current = t.editor.currentInstrument;
    for (int k = 0; k < kInstrumentsAround; ++k) {
        drawCellText(t, kLinesAboveCurrent[k], 0, instrumentLine(t.song, current - kInstrumentsAround + k).data());
        drawCellText(t, kLinesBelowCurrent[k], 0, instrumentLine(t.song, current + 1 + k).data());
    }
    drawCurrentInstrumentLine(t);
}

// The highlight sits at 8 pixels per line position (column 20 is position 25, so x 200) and is
// filled with colour 1 in plane kCursorPlane only.
void drawInstrumentCursor(Tracker& t) {
    const int column = t.editor.instrumentColumn;
    fillRect(t, kCellWidth * instrumentColumnPosition(column), kCursorTop, kCellWidth, kCursorHeight, kCursorPlane,
             kCursorPlane);
    fillRect(t, kHelpAreaX, kHelpAreaY, kHelpAreaWidth, kHelpAreaHeight, 0);
    drawCellText(t, kHelpLine, kHelpByteColumn, instrumentColumnHelp(column));
}

// Must run before instrumentColumn changes, since it clears the highlight at the stored column.
void eraseInstrumentCursor(Tracker& t) {
    fillRect(t, kCellWidth * instrumentColumnPosition(t.editor.instrumentColumn), kCursorTop, kCellWidth, kCursorHeight,
             0, kCursorPlane);
}

void instrumentEditorKey(Tracker& t, BiosKey key) {
    if (t.editor.instrumentColumn < kInstrumentNameColumns)
        nameKey(t, key.character);
    else
        digitKey(t, key);
}

}  // namespace vx
