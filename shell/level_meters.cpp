#include "shell/level_meters.h"

#include "platform/interrupts.h"
#include "shell/tracker.h"

namespace vx {

namespace {
constexpr uint8_t kFastDecay = 3;
constexpr uint8_t kFastDecayAbove = 4;
}  // namespace

// The bars are not drawn yet; the levels decay as they will once they are.
void drawLevelMeters(Tracker& t) {
    InterruptsDisabled guard(t.pc.interruptFlag());
    const bool slowestRate = t.play.playRate == 0;
    for (auto& channel : t.meters.level)
        for (uint8_t& level : channel) {
            if (level == 0)
                continue;
            level -= (slowestRate && level > kFastDecayAbove) ? kFastDecay : 1;
        }
}

}  // namespace vx
