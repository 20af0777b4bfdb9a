// What the monitor shows of the intro: every frame latched at the retrace
// shows the logo at the sway table's next position, never a start address of
// one frame with the panning of another.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "intro/assets.h"
#include "intro/effects.h"
#include "intro/intro.h"
#include "platform/headless/headless_host.h"
#include "support/tracker_rig.h"

namespace vx::test {
namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr int kUpperWindowLines = 160;

// The logo's leftmost and rightmost coloured columns.
std::pair<int, int> logoColumns() {
    const intro::LogoPicture& logo = intro::logoPicture();
    int left = intro::kLogoWidth, right = -1;
    for (int row = 0; row < intro::kLogoHeight; ++row)
        for (int x = 0; x < intro::kLogoWidth; ++x)
            if (logo[size_t(row * intro::kLogoWidth + x)] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// The sway offset a frame shows, from where the logo's edges stand in the
// upper window; -1 when both edges are off the picture.
int swayOffsetShown(const Frame& frame) {
    const auto [left, right] = logoColumns();
    const int logoStart = intro::kLogoFirstByte * 4;  // pixel 220 of the memory line
    int first = frame.width, last = -1;
    for (int y = 0; y < kUpperWindowLines; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.at(x, y) != kBlack) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    if (first > 0 && first < frame.width)
        return logoStart + left - first;
    if (last >= 0 && last < frame.width - 1)
        return logoStart + right - last;
    return -1;
}

TEST(IntroLatchedFrames, EachFrameShowsTheNextSwayPositionWhole) {
    TempFolder folder;
    HeadlessHost host(headlessConfig(folder.path()));
    std::vector<int> offsets;
    host.setFrameObserver([&](const LatchedFrame& frame) { offsets.push_back(swayOffsetShown(frame.picture)); });
    host.start(runIntro);
    host.runFor(10'000);
    ASSERT_GT(offsets.size(), 500u) << "one latched frame per displayed frame";

    // After the fade-in the logo is lit; from there the offsets run through
    // the sway table one entry per frame.
    const std::array<uint16_t, 256>& sway = intro::swayTable();
    const size_t first = 80;
    int start = -1;
    for (int i = 0; i < 256 && start < 0; ++i) {
        bool fits = true;
        for (size_t k = 0; k < 8 && fits; ++k)
            fits = offsets[first + k] < 0 || offsets[first + k] == sway[(size_t(i) + k) % 256];
        if (fits)
            start = i;
    }
    if (start < 0) {
        for (size_t k = 0; k < 12; ++k)
            ADD_FAILURE() << "frame " << first + k << ": offset " << offsets[first + k];
        std::string row;
        for (int i = 0; i < 256; ++i)
            row += std::to_string(sway[size_t(i)]) + " ";
        ADD_FAILURE() << row;
    }
    ASSERT_GE(start, 0) << "the first frames match no run of the sway table";
    size_t checked = 0;
    for (size_t k = 0; first + k < offsets.size(); ++k) {
        if (offsets[first + k] < 0)
            continue;
        ++checked;
        ASSERT_EQ(offsets[first + k], sway[(size_t(start) + k) % 256]) << "latched frame " << first + k;
    }
    EXPECT_GT(checked, 400u);
}

}  // namespace
}  // namespace vx::test
