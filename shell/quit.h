#pragma once

namespace vx {

struct Tracker;

// The quit question and, when confirmed, the shutdown.
void quit(Tracker& t);
// Puts the machine back as it was found and terminates.
[[noreturn]] void shutdown(Tracker& t);

}  // namespace vx
