/*
 * Keeps the per-channel octave bars: a started note sets its own bar and adds half its level to
 * the neighbouring octaves, capped at kMeterMax, and every tick lowers each bar towards zero.
 */
#include "song/level_meters.h"

#include <algorithm>

#include "song/player.h"

namespace vx {

namespace {
constexpr uint8_t kFastDecay = 3;
constexpr uint8_t kFastDecayAbove = 4;
}  // namespace

void raiseLevelMeters(Player& p, int channel, int octave, uint8_t level) {
    uint8_t* bars = p.meters.level[channel];
    const auto spill = static_cast<uint8_t>(level / 2);
    bars[octave] = level;
    if (octave > 0)
        bars[octave - 1] = std::min<uint8_t>(kMeterMax, static_cast<uint8_t>(bars[octave - 1] + spill));
    if (octave < kMeterBars - 1)
        bars[octave + 1] = std::min<uint8_t>(kMeterMax, static_cast<uint8_t>(bars[octave + 1] + spill));
}

void lowerLevelMeters(LevelMeters& meters, bool slowestRate) {
    for (auto& channel : meters.level)
        for (uint8_t& level : channel) {
            if (level == 0)
                continue;
            // At the slowest rate a bar above 4 falls by 3, so 10 becomes 7; at 4 or below it
            // falls by 1 and cannot go under zero.
            level -= (slowestRate && level > kFastDecayAbove) ? kFastDecay : 1;
        }
}

}  // namespace vx
