#include <gtest/gtest.h>

#include "platform/headless/headless_host.h"
#include "platform/keyboard.h"
#include "shell/tracker.h"
#include "support/tracker_rig.h"

namespace vx {
namespace {

// The program as runVorbix runs it, with a hand on its tracker so the test
// can write a song into it once start-up is done.
struct RunningTracker {
    test::TempFolder folder;
    HeadlessHost host{test::headlessConfig(folder.path())};
    Tracker* tracker = nullptr;

    RunningTracker() {
        host.start([this](Machine& machine) {
            Tracker t(machine);
            tracker = &t;
            return t.run();
        });
        host.runFor(2000);  // start-up and fade-in
    }
};

// The samples at which channel 0 was keyed on anew (a key off then a key on).
std::vector<uint64_t> noteStarts(const std::vector<Opl2Write>& log, size_t from) {
    std::vector<uint64_t> out;
    bool keyedOff = false;
    for (size_t i = from; i < log.size(); ++i) {
        if (log[i].reg != 0xB0)
            continue;
        if (!(log[i].value & 0x20))
            keyedOff = true;
        else if (keyedOff) {
            out.push_back(log[i].sample);
            keyedOff = false;
        }
    }
    return out;
}

TEST(EndToEnd, RightCtrlPlaysTheSongAtItsRate) {
    RunningTracker run;
    ASSERT_FALSE(run.host.finished());
    ASSERT_NE(run.tracker, nullptr);
    // The program waits for its turn: its song is the test's to write now.
    Song& song = run.tracker->song;
    Instrument& a = song.instrument(1);
    a.registers[kCar40] = 0;
    a.registers[kCar60] = 0xF0;
    for (int row = 0; row < kRowsPerPattern; ++row)
        song.setEvent(0, row, 0, Event{1, 3, 1, 0, 0});

    const size_t before = run.host.opl2Log().size();
    run.host.setShiftFlags(shift::kRightCtrl);
    run.host.runFor(100);
    EXPECT_TRUE(noteStarts(run.host.opl2Log(), before).empty()) << "play starts on the release";
    run.host.setShiftFlags(0);
    run.host.runFor(1000);

    const std::vector<uint64_t> starts = noteStarts(run.host.opl2Log(), before);
    // 50 Hz and speed 6: a row every 120 ms, so 8 of them in the second.
    ASSERT_GE(starts.size(), 7u);
    ASSERT_LE(starts.size(), 9u);
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(double(starts[i] - starts[i - 1]), 6 * 23863 / 24.0, 1.0);
    EXPECT_EQ(run.tracker->play.playing, 0xFF);
}

}  // namespace
}  // namespace vx
