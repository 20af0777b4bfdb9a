#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "screen/drawing.h"

namespace vx {

// An on-screen button: its box (style 2, no fill; bit 7 of the style marks it
// disabled) and its caption, drawn centred.
struct Button {
    Box box;
    const char* label;  // code page 437, zero-terminated

    bool disabled() const { return box.style & kBoxDisabled; }
    void setDisabled(bool off) {
        box.style = static_cast<uint8_t>(off ? box.style | kBoxDisabled : box.style & ~kBoxDisabled);
    }
};

// An ordered list for the hit test: the main screen's, or a dialog's.
using ButtonList = std::span<Button>;

// The buttons of the main screen, by number.
enum MainButton : uint8_t {
    kButtonPlaySong,
    kButtonPlayPattern,
    kButtonStop,
    kButtonScope,
    kButtonCut,
    kButtonCopy,
    kButtonPaste,
    kButtonHalfToneUp,
    kButtonHalfToneDown,
    kButtonNuke,
    kButtonListUp,
    kButtonListDown,
    kButtonBrowserMode,
    kButtonSaveInstrument,
    kButtonSaveTune,
    kButtonOrderUp,
    kButtonOrderDown,
    kButtonOrderInsert,
    kButtonOrderDelete,
    kButtonPatternUp,
    kButtonPatternDown,
    kButtonSavePacked,
    kMainButtonCount
};

using MainButtons = std::array<Button, kMainButtonCount>;

// The main list as the program starts: every button enabled but "Save instr."
// (the browser starts with modules).
const MainButtons& initialMainButtons();

// Captions that commands switch the buttons to.
inline constexpr const char* kScopeLabels[3] = {"@ Pattern", "@   Track", "@   Block"};
inline constexpr const char* kModulesLabel = "@ Modules";
inline constexpr const char* kInstrumentsLabel = "@  Instr.";

}  // namespace vx
