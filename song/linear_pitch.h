#pragma once
#include <cstdint>

namespace vx {

// Slides and portamento work on one integer pitch scale with 344 units per
// octave: C of octave 0 is 1, H of octave 7 is 2713. F-numbers 342..685 of
// one block join the next block without a gap.
constexpr int kPitchUnitsPerOctave = 344;
constexpr int kLowestFNumber = 342;
constexpr int kMaxLinearPitch = 2713;

constexpr int kNotesPerOctave = 12;
constexpr int kTopOctave = 7;

// F-numbers of C .. H (notes 1..12), the same in every block.
extern const uint16_t kNoteFNumber[kNotesPerOctave + 1];

bool isNote(int note);  // 1..12

// The linear pitch of a note 1..12 in an octave (only its low three bits count).
int linearPitch(uint8_t note, uint8_t octave);

// What a linear pitch is written as: clamped into 0..2713, then split into
// block and F-number.
struct BlockFNumber {
    uint8_t block;
    uint16_t fNumber;
};
BlockFNumber toBlockFNumber(int pitch);

}  // namespace vx
