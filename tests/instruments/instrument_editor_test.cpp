/*
 * Drives the instrument editor through instrumentEditorKey, drawInstrumentList, the cursor draw
 * and erase calls, and clickRegions. It then reads back the registers and name, the editor column,
 * and the text and cursor bytes in video memory. Digits edit one field of one register byte within
 * its range, and printable keys edit the name. Other keys in a digit column only sound the
 * instrument on channel 8. The list, cursor, help line and click map must agree on where each
 * column sits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "editors/instrument_editor.h"
#include "instruments/instrument_screen.h"
#include "shell/click_regions.h"

namespace vx {
namespace {

// Screen line of the current instrument's entry, as lineText and the cursor checks take it.
constexpr int kCurrentLine = 568;
constexpr int kHelpLine = 672;

// Builds a BIOS key with the scan code first and the character second, the order BiosKey holds
// them in.
BiosKey typed(char c, uint8_t scan = 0x10) {
    return {scan, uint8_t(c)};
}

class InstrumentEditorTest : public test::InstrumentScreenTest {
  protected:
    // Filling every plane with A5h leaves a pattern that drawn text must overwrite. Edit mode and
    // focus are set so that keys reach the editor.
    InstrumentEditorTest() {
        // Old picture everywhere, so text that should wipe a cell shows when it does not.
        Machine& pc = rig.pc();
        planar::beginDirectWrites(pc, kTextPlanes);
        for (uint32_t a = 0; a < Vga::kPlaneSize; ++a)
            pc.vga.writeMemory(a, 0xA5);
        planar::endWrites(pc);
        t().editor.editMode = true;
        t().shell.focus = Focus::InstrumentEditor;
    }
    // Copies the bytes into the register array by index, in the order the array holds them.
    void setRegisters(int number, std::initializer_list<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), instrument(number).registers);
    }
};

// A digit on a field's place: the new value, limited to the field's maximum,
// lands in the field's bits of its register byte, and the cursor moves on.
TEST_F(InstrumentEditorTest, DigitsChangeTheFieldUnderTheCursorWithinItsRange) {
    struct Case {
        const char* what;
        InstrumentByte byte;
        uint8_t before;
        int column;
        char digit;
        uint8_t after;
        int nextColumn;
    };
    // Typing replaces one decimal digit of the field's value and caps the result at the field's
    // maximum. Attack 15 with 0 on the tens place becomes 05, stored as 50h in the high nibble.
    // Amplitude 5 with 7 on the tens place becomes 75, capped at 63 = 3Fh. Feedback 5 with
    // connection 1 gives 5 * 2 + 1 = 0Bh.
    const Case cases[] = {
        {"attack 15, 9 on the tens place: 95 limited", kMod60, 0xF0, 29, '9', 0xF0, 30},
        {"attack 15, 9 on the ones place: 19 limited", kMod60, 0xF0, 30, '9', 0xF0, 31},
        {"attack 15, 0 on the tens place", kMod60, 0xF0, 29, '0', 0x50, 30},
        {"decay keeps the attack", kMod60, 0xF0, 32, '7', 0xF7, 33},
        {"key scale rate 1", kMod20, 0x00, 22, '1', 0x10, 23},
        {"key scale rate 7 limited to 1", kMod20, 0x00, 22, '7', 0x10, 23},
        {"key scale rate 0", kMod20, 0x10, 22, '0', 0x00, 23},
        {"tremolo is bit 7", kMod20, 0x00, 25, '1', 0x80, 26},
        {"amplitude 5, 7 on the tens place: 75 limited", kMod40, 0x05, 26, '7', 0x3F, 27},
        {"key scale level keeps the amplitude", kMod40, 0x05, 28, '2', 0x85, 29},
        {"multiplier 5, 1 on the tens place", kMod20, 0x05, 20, '1', 0x0F, 21},
        {"sustain on the tens place of its own byte", kMod80, 0x03, 33, '1', 0xA3, 34},
        {"release keeps the sustain", kMod80, 0xF0, 36, '3', 0xF3, 37},
        {"modulator waveform 9 limited to 3", kModE0, 0x00, 37, '9', 0x03, 38},
        {"carrier multiplier", kCar20, 0x00, 39, '4', 0x04, 40},
        {"carrier attack, tens place", kCar60, 0x00, 47, '1', 0xA0, 48},
        {"carrier amplitude, ones place", kCar40, 0x40, 45, '9', 0x49, 46},
        {"carrier waveform", kCarE0, 0x00, 55, '2', 0x02, 56},
        {"connection", kC0, 0x00, 56, '1', 0x01, 57},
        {"feedback, and the cursor wraps to the name", kC0, 0x01, 57, '5', 0x0B, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instrument& edited = instrument(2);
        // Every register is cleared first, so only the byte under test holds bits and a change to
        // any other byte shows.
        std::fill(std::begin(edited.registers), std::end(edited.registers), uint8_t{0});
        edited.registers[c.byte] = c.before;
        const Instrument before = edited;
        t().editor.currentInstrument = 2;
        t().editor.instrumentColumn = uint8_t(c.column);
        t().song.edited = 0;

        instrumentEditorKey(t(), typed(c.digit, 0x02));

        EXPECT_EQ(edited.registers[c.byte], c.after);
        // Every other register byte and the name must be unchanged, and the song must be marked
        // edited.
        for (int r = 0; r < kInstrumentRegisterCount; ++r) {
            if (r == c.byte)
                continue;
            EXPECT_EQ(edited.registers[r], before.registers[r]) << "register " << r;
        }
        EXPECT_EQ(std::memcmp(edited.name, before.name, kInstrumentNameBytes), 0);
        EXPECT_EQ(t().editor.instrumentColumn, c.nextColumn);
        EXPECT_NE(t().song.edited, 0);
    }
}

// An edit rebuilds the register bytes from the fields the editor shows, so bits outside those
// fields are cleared. For example, ModE0's FEh becomes 02h, its waveform bits, once the multiplier
// is typed, though drawing alone leaves it as it was.
TEST_F(InstrumentEditorTest, BitsNoFieldCoversSurviveUntilAFieldIsEdited) {
    setRegisters(0, {0x21, 0x3F, 0xF0, 0xF0, 0xFE, 0x01, 0x00, 0xF0, 0xF0, 0x7D, 0xF3});
    drawInstrumentList(t());
    EXPECT_EQ(instrument(0).registers[kModE0], 0xFE) << "drawing changes nothing";
    EXPECT_EQ(lineText(kCurrentLine, 53, 1, true), "2") << "only the waveform bits are shown";

    t().editor.instrumentColumn = 21;  // multiplier, ones
    instrumentEditorKey(t(), typed('3'));
    const uint8_t expected[] = {0x23, 0x3F, 0xF0, 0xF0, 0x02, 0x01, 0x00, 0xF0, 0xF0, 0x01, 0x03};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), instrument(0).registers));
}

// In a name column a printable key stores its character at the column and moves the cursor one
// column on.
TEST_F(InstrumentEditorTest, TypingANameStoresTheCharactersAndMovesTheCursor) {
    setName(0, "unnamed");
    for (char c : std::string("Bass"))
        instrumentEditorKey(t(), typed(c));

    EXPECT_EQ(std::string(reinterpret_cast<const char*>(instrument(0).name), 7), "Bassmed");
    EXPECT_EQ(instrument(0).name[7], kNameBlank);
    EXPECT_EQ(t().editor.instrumentColumn, 4);
    EXPECT_NE(t().song.edited, 0);
    EXPECT_EQ(lineText(kCurrentLine, 0, 10, true), "A  Bassmed");
    // Name column 4 is drawn at position 7, since the name starts at position 3.
    EXPECT_EQ(cursorByte(566, 7), 0xFF) << "cursor on column 4";
    EXPECT_EQ(cursorByte(566, 6), 0x00) << "and gone from column 3";

    instrumentEditorKey(t(), typed(' ', 0x39));
    EXPECT_EQ(instrument(0).name[4], kNameBlank) << "a typed space is stored as the name blank";
    EXPECT_EQ(lineText(kCurrentLine, 7, 1, true), " ");

    t().editor.instrumentColumn = 19;
    instrumentEditorKey(t(), typed('x'));
    EXPECT_EQ(instrument(0).name[19], 'x');
    EXPECT_EQ(t().editor.instrumentColumn, 20) << "the last name character moves on to the multiplier";
}

// Right arrow, Backspace, Enter and Escape in a name column change neither the instrument nor the
// column nor the edited flag.
TEST_F(InstrumentEditorTest, ControlCharactersInTheNameDoNothing) {
    setName(0, "unnamed");
    const Instrument before = instrument(0);
    t().editor.instrumentColumn = 2;
    for (BiosKey key : {BiosKey{0x4D, 0x00}, BiosKey{0x0E, 0x08}, BiosKey{0x1C, 0x0D}, BiosKey{0x01, 0x1B}}) {
        instrumentEditorKey(t(), key);
        EXPECT_EQ(std::memcmp(&instrument(0), &before, sizeof before), 0) << "scan " << int(key.scan);
        EXPECT_EQ(t().editor.instrumentColumn, 2) << "scan " << int(key.scan);
    }
    EXPECT_EQ(t().song.edited, 0);
}

// In a digit column a key that is no digit only plays: a note key sounds the
// instrument as it stands, anything else stays silent.
TEST_F(InstrumentEditorTest, OtherKeysInADigitColumnOnlyPlayNotes) {
    struct Case {
        BiosKey key;
        bool sounds;
    };
    const Case cases[] = {
        {{0x2C, 'z'}, true},    // C
        {{0x10, 'q'}, true},    // C an octave up
        {{0x0E, 0x08}, false},  // Backspace
        {{0x01, 0x1B}, false},  // Escape
        {{0x4D, 0x00}, false},  // Right arrow
    };
    // Instrument D gets distinct bytes, so each register write can be traced back to its byte.
    setRegisters(3, {0x21, 0x10, 0xF2, 0x53, 0x01, 0x31, 0x00, 0xF4, 0x56, 0x02, 0x0C});
    t().editor.currentInstrument = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key.scan));
        // Column 29 is the tens place of the modulator attack, a digit column.
        t().editor.instrumentColumn = 29;
        const Instrument before = instrument(3);
        rig.clearWrites();

        instrumentEditorKey(t(), c.key);

        EXPECT_EQ(std::memcmp(&instrument(3), &before, sizeof before), 0);
        EXPECT_EQ(t().editor.instrumentColumn, 29);
        EXPECT_EQ(t().song.edited, 0);
        const auto& writes = rig.writes();
        if (!c.sounds) {
            EXPECT_TRUE(writes.empty());
            continue;
        }
        // Returns the last value written to a register, or -1 when that register was not written.
        auto written = [&](uint8_t reg) {
            for (auto it = writes.rbegin(); it != writes.rend(); ++it)
                if (it->reg == reg)
                    return int(it->value);
            return -1;
        };
        EXPECT_EQ(written(0x32), 0x21) << "modulator 20h of channel 8";
        EXPECT_EQ(written(0x35), 0x31) << "carrier 20h";
        EXPECT_EQ(written(0x95), 0x56) << "carrier 80h";
        EXPECT_EQ(written(0xC8), 0x0C);
        EXPECT_NE(written(0xB8) & 0x20, 0) << "key on";
    }
}

// Fields are drawn in decimal at the places the ruler comment counts. For example, 2Ch gives
// multiplier 12 at position 25, and 0Dh gives connection 1 and feedback 6, the last digit at
// position 89.
TEST_F(InstrumentEditorTest, TheLineShowsNameAndAllFieldsInTheirPlaces) {
    setName(1, "Lead guitar");
    setRegisters(1, {0x2C, 0x8A, 0xF2, 0x47, 0x01, 0xC1, 0x57, 0x9A, 0x0F, 0x03, 0x0D});
    t().editor.currentInstrument = 1;
    drawInstrumentList(t());
    //                                         0         1         2         3         4         5         6         7 8
    //                                         0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890
    EXPECT_EQ(lineText(kCurrentLine, 0, 90, true),
              "B  Lead guitar           12 0 1 0 0 10 2 15 02 04 07 1  01 0 0 1 1 23 1 09 10 00 15 3  1 6");
}

// A zero byte in the name draws as a blank, and the rest of the line still follows it: 'c' at name
// position 3, multiplier 15 from 0Fh and feedback 7 from 0Eh.
TEST_F(InstrumentEditorTest, AZeroByteInANameDoesNotCutTheLineShort) {
    setName(0, "ab");
    instrument(0).name[2] = 0;
    instrument(0).name[3] = 'c';
    setRegisters(0, {0x0F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0E});
    drawInstrumentList(t());
    EXPECT_EQ(lineText(kCurrentLine, 3, 4, true), "ab c");
    EXPECT_EQ(lineText(kCurrentLine, 25, 2, true), "15");
    EXPECT_EQ(lineText(kCurrentLine, 89, 1, true), "7");
}

// Eleven lines around the current instrument; numbers beyond A and Z show
// as blank lines, which wipe every cell an instrument line uses.
TEST_F(InstrumentEditorTest, TheListShowsFiveInstrumentsEachSideAndBlanksBeyondTheEnds) {
    struct Case {
        int current;
        int line;
        const char* shows;  // the first 23 characters, as far as the line uses them
    };
    const Case cases[] = {
        {0, 504, "                       "},  {0, 552, "                       "},
        {0, 594, "B  unnamed             "},  {0, 642, "F  unnamed             "},
        {25, 504, "U  unnamed             "}, {25, 552, "Y  unnamed             "},
        {25, 594, "                       "}, {25, 642, "                       "},
        {12, 504, "H  unnamed             "}, {12, 642, "R  unnamed             "},
    };
    // With A current the lines above are blank, and with Z current the lines below are; with M
    // current, H and R sit five lines away on either side.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " line " + std::to_string(c.line));
        t().editor.currentInstrument = uint8_t(c.current);
        drawInstrumentList(t());
        std::string shown = lineText(c.line, 0, 23);
        shown[1] = shown[2] = ' ';  // cells that no line draws keep the old picture
        EXPECT_EQ(shown, c.shows);
        EXPECT_EQ(lineText(kCurrentLine, 0, 1, true), std::string(1, char('A' + c.current)));
    }
}

// The cursor fills the cell at the column's position with FFh from row 566 to row 589 and leaves
// rows 565 and 590 clear. The help line shows the column's text padded with blanks to 50
// characters, and erasing the cursor clears those rows again.
TEST_F(InstrumentEditorTest, TheCursorMarksTheColumnsPlaceAndTheHelpLineExplainsIt) {
    struct Case {
        int column;
        int position;
        const char* help;
    };
    const Case cases[] = {
        {0, 3, "Name your instrument as you like."},
        {19, 22, "Name your instrument as you like."},
        {20, 25, "Multiply-factor for frequence (0-15)."},
        {27, 37, "Set amplitude (0=maximum -> 63=minimum)."},
        {30, 42, "Set the ATTACK-parameter of the waveform (0-15)."},
        {37, 53, "Type of the waveform (0,1,2 or 3)"},
        {38, 56, "Multiply-factor for frequence (0-15)."},
        {45, 68, "Set amplitude (0=maximum -> 63=minimum)."},
        {48, 73, "Set the ATTACK-parameter of the waveform (0-15)."},
        {52, 79, "Set the SUSTAIN-parameter of the waveform (0-15)."},
        {55, 84, "Type of the waveform (0,1,2 or 3)"},
        {56, 87, "Cell-connection of adlib-channel (0,1)"},
        {57, 89, "Feedback (0-7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        t().editor.instrumentColumn = uint8_t(c.column);
        drawInstrumentCursor(t());
        EXPECT_EQ(cursorByte(566, c.position), 0xFF);
        EXPECT_EQ(cursorByte(589, c.position), 0xFF);
        EXPECT_EQ(cursorByte(565, c.position), 0x00);
        EXPECT_EQ(cursorByte(590, c.position), 0x00);
        std::string help = c.help;
        help.resize(50, ' ');  // what a longer text showed before is gone
        EXPECT_EQ(lineText(kHelpLine, 3, 50), help);

        eraseInstrumentCursor(t());
        EXPECT_EQ(cursorByte(566, c.position), 0x00);
        EXPECT_EQ(cursorByte(589, c.position), 0x00);
    }
}

// The click map of the list and the places the cursor is drawn at are two
// tables: a click in the middle of the cell where a column's cursor is drawn
// selects that column again, on the current instrument.
TEST_F(InstrumentEditorTest, AClickOnTheDrawnCursorSelectsItsColumn) {
    // Cells are 8 pixels wide, so position p is clicked at 8p + 4, two lines into the current
    // line. The column starts 7 away, so the click has to change it.
    constexpr int kCellWidth = 8;
    for (int column = 0; column < kInstrumentColumnCount; ++column) {
        SCOPED_TRACE(column);
        t().editor.currentInstrument = 10;
        t().editor.instrumentColumn = uint8_t((column + 7) % kInstrumentColumnCount);
        clickRegions(t(), kCellWidth * instrumentColumnPosition(column) + kCellWidth / 2, kCurrentLine + 2);
        EXPECT_EQ(t().editor.instrumentColumn, column);
        EXPECT_EQ(t().editor.currentInstrument, 10);
    }
}

}  // namespace
}  // namespace vx
