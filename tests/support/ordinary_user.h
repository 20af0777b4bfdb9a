#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace vx::test {

// Runs `body` in a child process with the rights of an ordinary user, as
// someone who is not root runs the program: a test run as root drops to
// user and group "nobody" (65534) first. Returns what `body` reports (empty
// when all went as expected), or why the child could not report.
// Folders the child must reach have to be open to others (see openToOthers).
inline std::string reportAsOrdinaryUser(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe for the child's report";
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return "fork failed";
    }
    if (child == 0) {
        close(channel[0]);
        constexpr uid_t kNobody = 65534;
        std::string report;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            report = "could not drop root rights";
        else
            report = body();
        const ssize_t written = write(channel[1], report.data(), report.size());
        _exit(written == ssize_t(report.size()) ? 0 : 1);  // no test teardown in the child
    }
    close(channel[1]);
    std::string report;
    char buffer[256];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, size_t(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally: " + report;
    return report;
}

}  // namespace vx::test
