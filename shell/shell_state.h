#pragma once
#include <cstdint>

namespace vx {

enum class Focus : uint8_t { PatternEditor = 0, InstrumentEditor = 1 };

// The main loop's own state.
struct ShellState {
    uint16_t mouseButtons = 0;  // bit 0 left, bit 1 right, bit 2 middle, in this pass
    uint16_t mouseX = 0;
    uint16_t mouseY = 0;
    uint16_t lastPointerX = 0;  // where the screen was last scrolled and the pointer drawn
    uint16_t lastPointerY = 0;
    uint16_t previousLeft = 0;  // the left button in the last pass that looked
    uint16_t clickX = 0;
    uint16_t clickY = 0;
    uint8_t repeatCounter = 0;  // auto-repeat of a held button; 0 = none
    uint32_t leftPresses = 0;   // counts the presses of the left button
    Focus focus = Focus::PatternEditor;
    uint16_t savedCursor = 0;            // text cursor at start: row high byte, column low byte
    uint8_t* saveBuffer = nullptr;       // text screen copy, then the picture under a dialog
    uint8_t* directoryBuffer = nullptr;  // for the file browser
};

// Sizes of the blocks obtained at start-up, in paragraphs of 16 bytes.
constexpr uint16_t kPatternBlockParagraphs = 108;  // 1728 bytes
constexpr uint16_t kSaveBufferParagraphs = 1148;
constexpr uint16_t kDirectoryBufferParagraphs = 1408;
constexpr int kTextScreenBytes = 4000;

// The editors' position in the song.
struct EditorState {
    uint8_t orderPosition = 0;  // the pattern-table editor's position
    uint8_t row = 0;
    uint8_t cursorColumn = 0;  // 0..44, five per track
    uint8_t octave = 0;
    uint8_t currentInstrument = 0;  // 0..25
    uint8_t instrumentColumn = 0;
    bool editMode = false;
};

}  // namespace vx
