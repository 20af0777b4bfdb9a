#pragma once
// Running the built vxm program from a test, and reading what it wrote.
#include <sndfile.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vx {

struct CliRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

inline CliRun vxm(const std::string& args) {
    const std::string command = std::string(VX_BINARY_DIR) + "/vxm " + args + " 2>&1";
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A path as one shell word, whatever it holds (the songs' names have spaces).
inline std::string quoted(const std::filesystem::path& path) {
    std::string out = "'";
    for (char c : path.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::vector<int16_t> readAudio(const std::filesystem::path& path, int* rate) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f)
        return {};
    std::vector<int16_t> s(size_t(info.frames));
    sf_readf_short(f, s.data(), info.frames);
    sf_close(f);
    *rate = info.samplerate;
    return s;
}

}  // namespace vx
