#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "screen/drawing.h"
#include "screen/font.h"
#include "shell/tracker.h"
#include "support/tracker_rig.h"

namespace vx::test {

// A tracker whose VGA is in the planar mode, for drawing the instrument list.
class InstrumentScreenTest : public testing::Test {
  protected:
    InstrumentScreenTest() { rig.pc().vga.setMode(0x12); }

    Tracker& t() { return rig.tracker; }
    const Vga& vga() { return rig.pc().vga; }
    Instrument& instrument(int number) { return t().song.instruments[number]; }

    void setName(int number, const char* text) {
        std::memset(instrument(number).name, kNameBlank, kInstrumentNameBytes);
        std::memcpy(instrument(number).name, text, std::strlen(text));
    }

    // Whether the text cell at (line, byte column) holds the glyph of `c` in
    // plane 1, rows doubled for double height.
    bool cellShows(int line, int byteColumn, uint8_t c, bool doubleHeight = false) {
        const uint8_t* rows = glyph(c) + kFirstDrawnRow;
        const int repeat = doubleHeight ? 2 : 1;
        for (int r = 0; r < kDrawnRows * repeat; ++r)
            if (vga().plane(1)[size_t(line + r) * 90 + size_t(byteColumn)] != rows[r / repeat])
                return false;
        return true;
    }
    // The characters a drawn line shows from a byte column on, read back from
    // plane 1; '?' for a cell that matches no glyph.
    std::string lineText(int line, int byteColumn, int length, bool doubleHeight = false) {
        std::string text;
        for (int i = 0; i < length; ++i) {
            // Blank first: '_' draws nothing in the rows that are shown.
            char shown = cellShows(line, byteColumn + i, kCharBlank, doubleHeight) ? ' ' : '?';
            for (int c = 0x21; c < 0x7F && shown == '?'; ++c)
                if (cellShows(line, byteColumn + i, uint8_t(c), doubleHeight))
                    shown = char(c);
            text += shown;
        }
        return text;
    }
    // The byte of plane 0 (the cursor highlight) over one cell.
    uint8_t cursorByte(int line, int byteColumn) { return vga().plane(0)[size_t(line) * 90 + size_t(byteColumn)]; }

    TrackerRig rig;
};

}  // namespace vx::test
