#pragma once
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace vx::test {

// The shared test material sits beside the checkout; elsewhere it is absent.
inline std::filesystem::path sharedTestdata(const std::string& sub) {
    return std::filesystem::path(VX_SHARED_DIR) / "testdata" / sub;
}

}  // namespace vx::test

// Skips the calling test when a folder of shared test material is missing.
#define VX_REQUIRE_TESTDATA(path)                                                      \
    do {                                                                               \
        if (!std::filesystem::exists(path))                                            \
            GTEST_SKIP() << "shared test material not found at " << (path)             \
                         << " (it is only present beside the project's own checkout)"; \
    } while (0)
