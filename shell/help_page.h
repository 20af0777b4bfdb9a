#pragma once
#include <cstdint>

namespace vx {

struct Tracker;

// One line of the help page.
struct HelpLine {
    enum Kind : uint8_t { kCentred = 1, kFromLeft = 2, kEnd = 3 };
    Kind kind;
    const char* text;  // code page 437
    uint8_t advance;   // pixels down to the next line
};

// The help page's lines, ended by a line of kind kEnd.
extern const HelpLine kHelpLines[];

// F1: the help page, until a key is pressed; then the main screen again.
void showHelp(Tracker& t);

}  // namespace vx
