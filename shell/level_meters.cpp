#include "shell/level_meters.h"

#include <cstring>

#include "platform/interrupts.h"
#include "screen/drawing.h"
#include "screen/pictures.h"
#include "screen/screen_layout.h"
#include "shell/tracker.h"
#include "song/level_meters.h"

namespace vx {

namespace {

// One bar of level v: line i (0 = top) of the 32 shows the meter picture when
// v > 32 - i, black otherwise, so v lights its bottom v - 1 lines.
void drawMeterBar(Tracker& t, int channel, int bar, uint8_t level) {
    Machine& pc = t.pc;
    const PlanarPicture& meter = meterPicture();
    const int x = meterAreaX(channel) + kMeterWidth * bar;
    for (int p = 0; p < 3; ++p) {
        planar::beginDirectWrites(pc, static_cast<uint8_t>(1 << p));
        const uint8_t* picture = meter.plane(p);
        for (int i = 0; i < kMeterHeight; ++i)
            pc.vga.writeMemory(planar::address(x, kMeterAreaY + i), level > kMeterHeight - i ? picture[i] : 0);
    }
    planar::endWrites(pc);
}
}  // namespace

void drawLevelMeters(Tracker& t) {
    // Take the levels and lower them at once, so the timer handler waits only
    // for the arithmetic; the bars are drawn from the copy.
    LevelMeters shown;
    ChannelEnableMask enabled;
    {
        InterruptsDisabled guard(t.pc.interruptFlag());
        shown = t.meters;
        enabled = t.channelEnableMask;
        lowerLevelMeters(t.meters, t.play.playRate == 0);
    }
    for (int channel = 0; channel < kTrackCount; ++channel) {
        if (!(enabled >> channel & 1))
            continue;  // the muted picture stays
        for (int bar = 0; bar < kMeterBars; ++bar)
            if (const uint8_t level = shown.level[channel][bar]; level != 0)
                drawMeterBar(t, channel, bar, level);
    }
}

void clearLevelMeters(Tracker& t) {
    ChannelEnableMask enabled;
    {
        InterruptsDisabled guard(t.pc.interruptFlag());
        std::memset(t.meters.level, 0, sizeof t.meters.level);
        enabled = t.channelEnableMask;
    }
    for (int channel = 0; channel < kTrackCount; ++channel)
        if (enabled >> channel & 1)
            clearMeterArea(t, channel);
}

}  // namespace vx
