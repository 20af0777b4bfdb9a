#pragma once
#include <cstdint>

namespace vx {

struct Player;

// The only code that talks to the OPL2.
void writeRegister(Player& p, uint8_t reg, uint8_t value);
// Finds the chip by its status byte (a floating bus reads FFh, a chip after
// a timer preset 00h) and resets it when it answers.
void detectChip(Player& p);
// Every register 01h..FFh: total levels silent, all else 0; then waveform select on.
void resetChip(Player& p);
// Writes the depth register to BDh.
void writeDepth(Player& p);
// Speed 6, play rate 50, depth register 0 (and BDh written with it).
void setPlaybackDefaults(Player& p);

// Retunes a channel to a linear pitch (clamped into 0..2713), key on.
void writePitch(Player& p, int channel, int pitch);
// Loads the channel's instrument and keys its note on, from its replay record.
// A channel without an instrument gets only the frequency.
void triggerNote(Player& p, int channel);
// The two total-level registers of a channel from its volume; silent when
// the channel is switched off in the enable mask.
void updateLevels(Player& p, int channel);
// Sounds an instrument (1..26) on channel 8 for the editors, as stored:
// no volume scaling, the replay's level records untouched.
void auditionNote(Player& p, int instrument, uint8_t note, uint8_t octave);

// Loudness 0..63 of each channel volume 0..63.
extern const uint8_t kVolumeCurve[64];

}  // namespace vx
