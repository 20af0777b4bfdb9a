/*
 * Draws a render percentage on stderr that overwrites itself with a carriage return; update()
 * throttles the drawing, and finish() ends the line only if update() ever drew, so short or
 * redirected renders print nothing.
 */
#include "tools/render_progress.h"

#include <unistd.h>

#include <cstdio>

namespace vx::tools {

RenderProgress::RenderProgress(uint64_t totalSamples)
    : total_(totalSamples), terminal_(isatty(STDERR_FILENO)), start_(Clock::now()), lastDraw_(start_) {}

void RenderProgress::update(uint64_t doneSamples) {
    // A zero total would divide by zero in the percentage below.
    if (!terminal_ || total_ == 0)
        return;
    const auto now = Clock::now();
    if (now - start_ < std::chrono::milliseconds(500))
        return;
    if (shown_ && now - lastDraw_ < std::chrono::milliseconds(200))
        return;
    lastDraw_ = now;
    shown_ = true;
    std::fprintf(stderr, "\rrendering %3u%%", unsigned(doneSamples * 100 / total_));
    std::fflush(stderr);
}

void RenderProgress::finish() {
    if (shown_)
        std::fprintf(stderr, "\rrendering 100%%\n");
}

}  // namespace vx::tools
