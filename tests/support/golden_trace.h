#pragma once
#include <cstddef>
#include <string>

namespace vx::test {

// Where two register traces (the text of a register log) part: the first
// line that differs, counted from 1, with both versions of it ("" where a
// trace has ended), and how many lines differ in all.
struct TraceDifference {
    size_t line = 0;  // 0 when the traces are the same
    std::string golden;
    std::string actual;
    size_t differingLines = 0;
    // The last "# tick N" line before the difference, when there is one.
    std::string tick;
};

TraceDifference compareTraces(const std::string& golden, const std::string& actual);

// Compares a trace with the golden trace <folder>/<name>.log of the source
// tree, line by line; on a difference the trace made now is saved in the
// build folder. With VX_UPDATE_GOLDEN=1 the golden trace is rewritten from
// this one instead, on purpose, and the test is skipped.
void expectMatchesGoldenTrace(const std::string& trace, const std::string& folder, const std::string& name);

}  // namespace vx::test
