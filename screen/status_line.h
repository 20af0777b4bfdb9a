#pragma once

namespace vx {

struct Screen;

constexpr int kStatusLength = 32;

// Shows a message in the status line, double height. Every message is 32
// characters, padded with spaces, so it wipes out the one before.
void showStatus(Screen& s, const char* message);

}  // namespace vx
