#pragma once

namespace vx {

// SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C): instead
// of ending the process at once, each only raises a flag, which the host
// hands to the program as a quit request so that it can keep the user's work
// and put the machine back before it ends.
//
// Installs the handlers; called once by a host before its program runs.
void catchTerminationSignals();
// True once one of the signals has arrived.
bool terminationSignalled();

}  // namespace vx
