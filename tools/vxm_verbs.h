#pragma once
#include <string>
#include <vector>

namespace vx::tools {

// One sub-command of the vxm tool. run() gets the arguments after the verb and returns
// the process exit code; it prints its own errors.
struct Verb {
    const char* name;
    const char* summary;  // one line for `vxm --help`
    int (*run)(const std::vector<std::string>& args);
};

// Each verb lives in its own *_command.cpp; add it to the table in vxm.cpp.
int runRender(const std::vector<std::string>& args);
int runInfo(const std::vector<std::string>& args);
int runConvert(const std::vector<std::string>& args);

}  // namespace vx::tools
