/*
 * Holds the main screen's buttons as one constant table, indexed by MainButton, each built by one
 * helper with edge colours 7 and 0 and no fill. initialMainButtons hands out a const reference, so
 * a caller that disables or relabels buttons has to work on a copy.
 */
#include "screen/buttons.h"

namespace vx {

namespace {

// These are the colours drawButtonLook uses for a raised button, so redrawing a button raised
// matches its first drawing.
constexpr uint8_t kLight = 7;
constexpr uint8_t kDark = 0;
constexpr const char kUp[] = "\x18";
constexpr const char kDown[] = "\x19";

// `disabled` is ORed into the style, so passing kBoxDisabled makes the button start disabled.
constexpr Button button(uint16_t x, uint16_t y, uint16_t width, uint16_t height, const char* label,
                        uint8_t disabled = 0) {
    return {{static_cast<uint8_t>(kBoxNoFill | disabled), x, y, width, height, kLight, kDark}, label};
}

// In button-number order: the hit test walks them this way.
constexpr MainButtons kMainButtons = {{
    button(9, 171, 88, 20, "Play song"),    button(105, 171, 88, 20, "Play ptn."),
    button(201, 171, 88, 20, "Stop"),       button(9, 201, 88, 20, kScopeLabels[0]),
    button(105, 201, 88, 20, "Cut"),        button(201, 201, 88, 20, "Copy"),
    button(297, 201, 88, 20, "Paste"),      button(393, 201, 88, 20, "\xAB Up"),
    button(489, 201, 88, 20, "\xAB Down"),  button(617, 201, 88, 20, "Nuke!?"),
    button(681, 51, 16, 50, kUp),           button(681, 101, 16, 50, kDown),
    button(313, 52, 96, 18, kModulesLabel), button(313, 83, 96, 20, "Save instr.", kBoxDisabled),
    button(313, 110, 96, 20, "Save tune"),  button(72, 12, 16, 27, kUp),
    button(72, 67, 16, 27, kDown),          button(96, 26, 48, 18, "Ins."),
    button(96, 64, 48, 18, "Del."),         button(96, 46, 24, 16, kUp),
    button(120, 46, 24, 16, kDown),         button(313, 131, 96, 20, "Save packed"),
}};

}  // namespace

const MainButtons& initialMainButtons() {
    return kMainButtons;
}

}  // namespace vx
