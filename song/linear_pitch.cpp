#include "song/linear_pitch.h"

namespace vx {

// Entry 0 stands for "no note" and is never played.
const uint16_t kNoteFNumber[kNotesPerOctave + 1] = {0, 343, 363, 385, 408, 432, 458, 485, 514, 544, 577, 611, 647};

bool isNote(int note) {
    return note >= 1 && note <= kNotesPerOctave;
}

int linearPitch(uint8_t note, uint8_t octave) {
    return kNoteFNumber[note] - kLowestFNumber + kPitchUnitsPerOctave * (octave & 7);
}

BlockFNumber toBlockFNumber(int pitch) {
    // The pitch arrives as a 16-bit signed sum: below zero is the bottom.
    const auto signedPitch = static_cast<int16_t>(pitch);
    int p = signedPitch < 0 ? 0 : signedPitch;
    if (p > kMaxLinearPitch)
        p = kMaxLinearPitch;
    return {static_cast<uint8_t>(p / kPitchUnitsPerOctave),
            static_cast<uint16_t>(p % kPitchUnitsPerOctave + kLowestFNumber)};
}

}  // namespace vx
