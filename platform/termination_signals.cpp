#include "platform/termination_signals.h"

#include <atomic>
#include <csignal>

namespace vx {

namespace {

// Written by the handler, read by the host: a lock-free atomic is safe in
// both places.
std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onTerminationSignal(int) {
    signalled.store(true, std::memory_order_relaxed);
}

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

}  // namespace

void catchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

bool terminationSignalled() {
    return signalled.load(std::memory_order_relaxed);
}

}  // namespace vx
