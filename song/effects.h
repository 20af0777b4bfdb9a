#pragma once

namespace vx {

struct Tracker;
struct ChannelState;

// An effect command's work on one channel, on its row or on a tick between
// rows. The replay engine calls them through its two tables by command number.
using EffectHandler = void (*)(Tracker& t, int channel);

// 0xy arpeggio: the row restarts the cycle, each tick plays the next of
// note, note + x, note + y.
void arpeggioRow(Tracker& t, int channel);
void arpeggioTick(Tracker& t, int channel);
// 1xx and 2xx: the pitch moves by xx on the row and on every tick, stopping
// at the ends of the scale.
void slideUp(Tracker& t, int channel);
void slideDown(Tracker& t, int channel);
// 3xy: carrier level from x, modulator level from y (9 loudest, 0 unchanged).
void setCellLevels(Tracker& t, int channel);
// 4xx: channel volume.
void setVolume(Tracker& t, int channel);
// 5xx: continue at order position xx after this row.
void jumpToPosition(Tracker& t, int channel);
// 6xx: continue at row xx of the next order position after this row.
void patternBreak(Tracker& t, int channel);
// 7xx: 0 slowest timer rate, 1..31 ticks per row, 32 and up timer rate in Hz.
void setSpeedOrRate(Tracker& t, int channel);
// 8xx: a note sets the target; the row and every tick move the pitch
// towards it by xx (or the channel's remembered parameter).
void tonePortamentoRow(Tracker& t, int channel);
void tonePortamentoStep(Tracker& t, int channel);
// 9xy: sub-command x with step y.
void extendedRow(Tracker& t, int channel);
void extendedTick(Tracker& t, int channel);

// The linear pitch of the channel's note and octave plus its pitch offset.
int channelPitch(const ChannelState& ch);

}  // namespace vx
