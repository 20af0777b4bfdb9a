#include "screen/status_line.h"

#include "screen/text.h"

namespace vx {

namespace {
constexpr int kStatusLine = 171;
constexpr int kStatusByteColumn = 50;  // x = 400, inside the status box
}  // namespace

void showStatus(Screen& s, const char* message) {
    drawCellText(s, kStatusLine, kStatusByteColumn, message, TextSize::Double);
}

}  // namespace vx
