#pragma once

namespace vx {

struct Tracker;

constexpr int kStatusLength = 32;

// Shows a message in the status line, double height. Every message is 32
// characters, padded with spaces, so it wipes out the one before.
void showStatus(Tracker& t, const char* message);

}  // namespace vx
