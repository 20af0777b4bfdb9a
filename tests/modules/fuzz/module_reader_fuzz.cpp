// libFuzzer target for the module reader; run_fuzz.sh builds and runs it.
// A failing property aborts, so libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>

#include "modules/module_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failure = vx::test::checkModuleInput({data, size});
    if (!failure.empty()) {
        std::fprintf(stderr, "module property failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
