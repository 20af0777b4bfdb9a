/*
 * Fades the first kFadedColours palette entries either in from black or out to black over 64
 * steps. Each step moves every colour component by at most one and then writes the working palette
 * to the hardware.
 */
#include "shell/palette_fade.h"

#include "screen/video_mode.h"
#include "shell/tracker.h"

namespace vx {

namespace {

constexpr int kFadeSteps = 64;

template <typename Step>
void fade(Tracker& t, Step step) {
    for (int i = 0; i < kFadeSteps; ++i) {
        for (int entry = 0; entry < kFadedColours; ++entry)
            for (int c = 0; c < 3; ++c)
                step(t.screen.workingPalette[entry][c], t.screen.targetPalette[entry][c]);
        // Waiting only on steps 0, 4, 8 and so on paces the whole fade to 16 retraces.
        if (i % 4 == 0)
            waitRetrace(t);
        writeWorkingPalette(t, kFadedColours);
    }
}

}  // namespace

void fadeIn(Tracker& t) {
    for (int entry = 0; entry < kFadedColours; ++entry)
        t.screen.workingPalette[entry] = {0, 0, 0};
    // Components below their target rise by one per step, so 64 steps reach any target up to 64.
    // fadeOut likewise brings any start value up to 64 down to zero.
    fade(t, [](uint8_t& value, uint8_t target) {
        if (value < target)
            ++value;
    });
}

void fadeOut(Tracker& t) {
    for (int entry = 0; entry < kFadedColours; ++entry)
        t.screen.workingPalette[entry] = t.screen.targetPalette[entry];
    fade(t, [](uint8_t& value, uint8_t) {
        if (value != 0)
            --value;
    });
}

}  // namespace vx
