// The register log text format: reading, writing, round trips and errors.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/register_log.h"
#include "support/test_paths.h"

namespace vx {
namespace {

// Wraps the text in a string stream so these tests go through the stream overload of
// parseRegisterLog; the string_view overload is compared against it in ReadsAnyLineEndAndSpacing.
RegisterLog parse(const std::string& text) {
    std::istringstream in(text);
    return parseRegisterLog(in);
}

// Captures writeRegisterLog output as one string so tests can compare the written form byte for
// byte.
std::string format(const RegisterLog& log) {
    std::ostringstream out;
    writeRegisterLog(out, log);
    return out.str();
}

TEST(RegisterLog, ReadsWritesStatusReadsAndEnd) {
    // The comment and blank lines yield no events, and two events may share sample 2000: only
    // positions that go backwards are rejected.
    const RegisterLog log = parse("0 01 20\n# comment\n\n2000 B0 32\n2000 status\nend 149148\n");
    const std::vector<RegisterEvent> expected = {
        RegisterEvent::write(0, 0x01, 0x20), RegisterEvent::write(2000, 0xB0, 0x32), RegisterEvent::statusRead(2000)};
    EXPECT_EQ(log.events, expected);
    EXPECT_EQ(log.endSample, 149148u);
    // The writer drops comments and blank lines and prints hex in lower case, so the canonical
    // form differs from the input.
    EXPECT_EQ(format(log), "0 01 20\n2000 b0 32\n2000 status\nend 149148\n");
}

// Line ends as other systems write them, a missing final newline, blanks around fields.
TEST(RegisterLog, ReadsAnyLineEndAndSpacing) {
    const std::vector<RegisterEvent> expected = {RegisterEvent::write(0, 0x01, 0x20), RegisterEvent::statusRead(7)};
    for (const char* text :
         {"0 01 20\r\n7 status\r\nend 9\r\n", "0 01 20\n7 status\nend 9", "  0\t01  20 \n\n\t7 status\nend   9  \n"}) {
        const RegisterLog log = parse(text);
        EXPECT_EQ(log.events, expected) << text;
        EXPECT_EQ(log.endSample, 9u) << text;
        // Both parser entry points must give the same events and end position for each spelling.
        EXPECT_EQ(parseRegisterLog(std::string_view(text)), log) << text;
    }
}

TEST(RegisterLog, RejectsMalformedLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each case must throw RegisterLogError whose message contains the given fragment; matching a
    // fragment lets the full message say more, for example the line number before the reason.
    for (const Case c :
         {Case{"0 01 20\n", "missing final 'end"}, Case{"0 01\nend 5\n", "line 1"},
          Case{"0 1ff 20\nend 5\n", "bad register"}, Case{"0 01 zz\nend 5\n", "bad value"},
          Case{"x 01 20\nend 5\n", "bad sample"}, Case{"-1 01 20\nend 5\n", "bad sample"},
          Case{"10 01 20\n5 01 20\nend 20\n", "line 2: sample positions go backwards"},
          Case{"10 01 20\nend 5\n", "'end' before the last event"}, Case{"end 5\n0 01 20\n", "event after 'end'"},
          Case{"0 status now\nend 5\n", "line 1"}, Case{"0 01 20 7\nend 5\n", "line 1: expected"},
          Case{"0 01 20\nend\n", "line 2: 'end' takes"}, Case{"0 01 20\nend 5 6\n", "line 2: 'end' takes"}}) {
        try {
            parse(c.text);
            // ADD_FAILURE rather than FAIL so the remaining cases still run after one is wrongly
            // accepted.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RegisterLogError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "for " << c.text << " got: " << e.what();
        }
    }
}

TEST(RegisterLog, UnreadableFileIsAnError) {
    EXPECT_THROW(readRegisterLog("/nonexistent/dir/x.log"), RegisterLogError);
}

// Every probe log is canonical: reading and writing it back gives the same bytes.
TEST(RegisterLog, ProbeLogsRoundTripByteForByte) {
    const auto dir = test::sharedTestdata("opl2");
    VX_REQUIRE_TESTDATA(dir);
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".log")
            continue;
        // Binary mode keeps any CR bytes as they are, so a log is only canonical if its exact
        // bytes come back.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(format(readRegisterLog(entry.path().string())), original) << entry.path();
        ++count;
    }
    // Guards against passing on a directory that holds no logs at all.
    EXPECT_GT(count, 50u);
}

}  // namespace
}  // namespace vx
