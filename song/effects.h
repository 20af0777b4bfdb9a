#pragma once

namespace vx {

struct Player;
struct ChannelState;

// An effect command's work on one channel, on its row or on a tick between
// rows. The replay engine calls them through its two tables by command number.
using EffectHandler = void (*)(Player& p, int channel);

// 0xy arpeggio: the row restarts the cycle, each tick plays the next of
// note, note + x, note + y.
void arpeggioRow(Player& p, int channel);
void arpeggioTick(Player& p, int channel);
// 1xx and 2xx: the pitch moves by xx on the row and on every tick, stopping
// at the ends of the scale.
void slideUp(Player& p, int channel);
void slideDown(Player& p, int channel);
// 3xy: carrier level from x, modulator level from y (9 loudest, 0 unchanged).
void setCellLevels(Player& p, int channel);
// 4xx: channel volume.
void setVolume(Player& p, int channel);
// 5xx: continue at order position xx after this row.
void jumpToPosition(Player& p, int channel);
// 6xx: continue at row xx of the next order position after this row.
void patternBreak(Player& p, int channel);
// 7xx: 0 slowest timer rate, 1..31 ticks per row, 32 and up timer rate in Hz.
void setSpeedOrRate(Player& p, int channel);
// 8xx: a note sets the target; the row and every tick move the pitch
// towards it by xx (or the channel's remembered parameter).
void tonePortamentoRow(Player& p, int channel);
void tonePortamentoStep(Player& p, int channel);
// 9xy: sub-command x with step y.
void extendedRow(Player& p, int channel);
void extendedTick(Player& p, int channel);

// The linear pitch of the channel's note and octave plus its pitch offset.
int channelPitch(const ChannelState& ch);

}  // namespace vx
