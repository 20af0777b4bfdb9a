#pragma once

namespace vx {

struct Tracker;

// The quit question and, when confirmed, the shutdown.
void quit(Tracker& t);
// A quit request from the host (a termination signal): the program ends at
// once, as a confirmed quit does, without asking. Called by every loop that
// waits for the user.
void quitIfRequested(Tracker& t);
// Puts the machine back as it was found and terminates.
[[noreturn]] void shutdown(Tracker& t);

}  // namespace vx
