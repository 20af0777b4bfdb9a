// A program that waits for the retrace sees every frame, however late its
// thread runs, and the frames it sees follow the VGA's own count.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/vga.h"
#include "vga/vga_fixtures.h"

namespace vx {
namespace {

constexpr uint64_t kMs = 1'000'000;
constexpr uint64_t kUs = 1'000;

// A program doing `waitRetrace` (wait while the bit is set, then until it is
// set) and a frame of work, on a host thread whose lateness a case chooses.
class RetraceWaiter {
  public:
    RetraceWaiter(Vga& vga, ManualClock& clock) : vga_(vga), clock_(clock) {}

    // How long the host takes between two reads in a wait loop, and how long
    // the frame's work takes after each retrace seen.
    std::function<uint64_t(const RetraceWaiter&)> readGap = [](const RetraceWaiter&) { return 2 * kUs; };
    std::function<uint64_t(uint64_t frame)> workNs = [](uint64_t) { return 3 * kMs; };

    bool read() {
        clock_.advance(readGap(*this));
        return (vga_.in(0x3DA) & vga::kStatusVerticalRetrace) != 0;
    }
    // False when the deadline passed while waiting.
    bool waitRetrace(uint64_t deadline) {
        while (read())
            if (clock_.nowNs() > deadline)
                return false;
        while (!read())
            if (clock_.nowNs() > deadline)
                return false;
        return true;
    }
    // Runs frames until `ns`; returns the frames seen.
    uint64_t runUntil(uint64_t ns) {
        uint64_t seen = 0;
        while (clock_.nowNs() < ns && waitRetrace(ns)) {
            clock_.advance(workNs(seen));
            ++seen;
        }
        return seen;
    }
    const Vga& vga() const { return vga_; }
    uint64_t now() const { return clock_.nowNs(); }

  private:
    Vga& vga_;
    ManualClock& clock_;
};

struct LatenessCase {
    const char* name;
    std::function<uint64_t(const RetraceWaiter&)> readGap;
    std::function<uint64_t(uint64_t)> workNs;
};

// Gaps longer than the two scan lines (64 us) the live bit is up would lose
// frames without the owed retraces.
const LatenessCase kLatenessCases[] = {
    {"prompt_thread", [](const RetraceWaiter&) { return 2 * kUs; }, [](uint64_t) { return 3 * kMs; }},
    {"wakes_300us_after_each_retrace_began",
     [](const RetraceWaiter& w) {
         // A host that sleeps until the retrace begins, as the desktop host
         // does while nothing is owed, and wakes late, after the bit fell.
         if (w.vga().retraceOwed() || w.vga().inVerticalRetrace())
             return 2 * kUs;
         return w.vga().nextRetraceStartNs() - w.now() + 300 * kUs;
     },
     [](uint64_t) { return 3 * kMs; }},
    {"stalls_40ms_every_seventh_frame", [](const RetraceWaiter&) { return 5 * kUs; },
     [](uint64_t frame) { return frame % 7 == 6 ? 40 * kMs : 2 * kMs; }},
    {"every_read_1ms_apart", [](const RetraceWaiter&) { return 1 * kMs; }, [](uint64_t) { return 4 * kMs; }},
};

void PrintTo(const LatenessCase& c, std::ostream* os) {
    *os << c.name;
}

class RetraceLateness : public ::testing::TestWithParam<LatenessCase> {};

TEST_P(RetraceLateness, TenSecondsOfWaitingSeeTheVgaFrameCountWithinOneFrame) {
    ManualClock clock;
    Vga vga(clock);
    vgatest::setTrackerMode(vga);
    clock.set(1 * kMs);
    RetraceWaiter waiter(vga, clock);
    waiter.readGap = GetParam().readGap;
    waiter.workNs = GetParam().workNs;
    const uint64_t begunAtStart = vga.retracesBegun();
    const uint64_t seen = waiter.runUntil(10'000 * kMs);
    const uint64_t begun = vga.retracesBegun() - begunAtStart;
    EXPECT_NEAR(double(begun), 10.0 * vga.frameRateHz(), 1.0);
    EXPECT_LE(seen, begun) << "no retrace is shown twice";
    EXPECT_GE(seen + 1, begun) << "frames lost";
}

INSTANTIATE_TEST_SUITE_P(Hosts, RetraceLateness, ::testing::ValuesIn(kLatenessCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RetraceReport, AfterALongPauseTheNextWaitEndsAtARealRetrace) {
    ManualClock clock;
    Vga vga(clock);
    vgatest::setTrackerMode(vga);
    RetraceWaiter waiter(vga, clock);
    ASSERT_TRUE(waiter.waitRetrace(100 * kMs));
    clock.advance(1'000 * kMs);  // the program did other things for a second
    ASSERT_TRUE(waiter.waitRetrace(2'000 * kMs));
    EXPECT_TRUE(vga.inVerticalRetrace()) << "the wait ended on a retrace that was long over";
}

TEST(RetraceReport, AStallOwesAtMostThreeRetracesShownOneAfterTheOther) {
    ManualClock clock;
    Vga vga(clock);
    vgatest::setTrackerMode(vga);
    RetraceWaiter waiter(vga, clock);
    ASSERT_TRUE(waiter.waitRetrace(100 * kMs));
    const double frameNs = 1e9 / vga.frameRateHz();
    struct Stall {
        double frames;
        uint64_t owed;
    };
    // Four frames and a half is past the polling gap: the program was not
    // waiting, nothing is owed.
    const Stall stalls[] = {{1.5, 1}, {2.5, 2}, {3.5, 3}, {4.5, 0}};
    for (const Stall& stall : stalls) {
        ASSERT_TRUE(waiter.waitRetrace(clock.nowNs() + 100 * kMs));
        clock.advance(uint64_t(stall.frames * frameNs));
        // Owed retraces come at once; the next real one is whole scan lines away.
        uint64_t quick = 0;
        const uint64_t soon = clock.nowNs() + 100 * kUs;
        while (!vga.inVerticalRetrace() && waiter.waitRetrace(soon) && clock.nowNs() < soon)
            ++quick;
        EXPECT_EQ(quick, stall.owed) << stall.frames << " frames";
    }
}

}  // namespace
}  // namespace vx
