#pragma once
#include <cstdint>

namespace vx {

struct Tracker;

// The only code that talks to the OPL2.
void writeRegister(Tracker& t, uint8_t reg, uint8_t value);
// Finds the chip by its status byte (a floating bus reads FFh, a chip after
// a timer preset 00h) and resets it when it answers.
void detectChip(Tracker& t);
// Every register 01h..FFh: total levels silent, all else 0; then waveform select on.
void resetChip(Tracker& t);
// Writes the depth register to BDh.
void writeDepth(Tracker& t);
// Speed 6, play rate 50, depth register 0 (and BDh written with it).
void setPlaybackDefaults(Tracker& t);

}  // namespace vx
