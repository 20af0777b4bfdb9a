#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/termination_signals.h"

namespace vx {
namespace {

// Each signal in a child process of its own: without the handlers the child
// would die of it; with them it lives on and sees the flag.
TEST(TerminationSignals, EachRaisesTheFlagInsteadOfEndingTheProcess) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            catchTerminationSignals();
            const bool before = terminationSignalled();
            raise(signal);
            _exit(!before && terminationSignalled() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the signal ended the process";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
}  // namespace vx
