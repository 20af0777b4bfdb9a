/*
 * Compares a register trace with a golden text file line by line and reports where the two first
 * part. compareTraces splits both texts into lines and walks to the end of the longer one,
 * counting each differing line and remembering the first together with the last tick marker both
 * traces agreed on. expectMatchesGoldenTrace reads the golden file, or rewrites it in update mode,
 * and on a difference saves the new trace in the build folder.
 */
#include "support/golden_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace vx::test {

namespace {

// A trailing newline adds no empty last line, so "a\n" and "a" both give the single line "a".
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Flushed so that a failed write shows in the stream state before that state is returned.
    out.flush();
    return bool(out);
}

}  // namespace

TraceDifference compareTraces(const std::string& golden, const std::string& actual) {
    const std::vector<std::string> a = linesOf(golden);
    const std::vector<std::string> b = linesOf(actual);
    TraceDifference difference;
    std::string tick;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string* left = i < a.size() ? &a[i] : nullptr;
        const std::string* right = i < b.size() ? &b[i] : nullptr;
        if (left && right && *left == *right) {
            // Only a tick line shared by both traces is kept, stored without its "# " prefix, as
            // "tick N".
            if (left->starts_with("# tick "))
                tick = left->substr(2);
            continue;
        }
        // A line present in only one trace counts as differing, with its missing side reported as
        // empty.
        if (difference.differingLines++ == 0) {
            difference.line = i + 1;
            difference.golden = left ? *left : "";
            difference.actual = right ? *right : "";
            difference.tick = tick;
        }
    }
    return difference;
}

void expectMatchesGoldenTrace(const std::string& trace, const std::string& folder, const std::string& name) {
    const std::string path = std::string(VX_SOURCE_DIR) + "/" + folder + "/" + name + ".log";
    if (const char* update = std::getenv("VX_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        ASSERT_TRUE(writeText(path, trace)) << path;
        GTEST_SKIP() << "rewrote " << path;
    }
    std::string golden;
    ASSERT_TRUE(readText(path, golden)) << path << " is missing; run with VX_UPDATE_GOLDEN=1 to make it";
    const TraceDifference d = compareTraces(golden, trace);
    if (d.line == 0)
        return;
    const std::string saved = std::string(VX_BINARY_DIR) + "/" + name + ".actual.log";
    writeText(saved, trace);
    ADD_FAILURE() << d.differingLines << " lines differ from " << path << ", the first at line " << d.line
                  << (d.tick.empty() ? "" : " (" + d.tick + ")") << ": golden \"" << d.golden << "\", now \""
                  << d.actual << "\"; the trace made now is in " << saved
                  << " (if the replay was changed on purpose, accept it with VX_UPDATE_GOLDEN=1)";
}

}  // namespace vx::test
