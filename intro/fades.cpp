/*
 * Moves palette fades one unit per call. The fade-in raises a separate copy towards the stored
 * palette, the fade-out lowers the stored palette itself, and each then loads its result into the
 * DAC.
 */
#include "intro/fades.h"

namespace vx::intro {

void fadeInStep(Machine& pc, FadeState& fade) {
    for (size_t i = 0; i < fade.fadeIn.size(); ++i)
        if (fade.stored[i] > fade.fadeIn[i])
            ++fade.fadeIn[i];
    setPalette(pc, fade.fadeIn);
}

void fadeOutStep(Machine& pc, FadeState& fade) {
    for (uint8_t& component : fade.stored)
        if (component > 0)
            --component;
    setPalette(pc, fade.stored);
}

}  // namespace vx::intro
