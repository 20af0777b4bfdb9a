#pragma once
#include <cstdint>

#include "song/song.h"

namespace vx {

// Foreign songs keep their speed and rate outside the patterns; the tracker's
// song keeps them as command 7 in row 0 of the first pattern played.

// Puts command 7 with the parameter into the first track of that row that has
// neither command nor parameter; with no track free it is left out.
void insertSpeedCommand(Song& song, uint8_t parameter);
// The same, but nothing when the row holds a command 7 before a free track.
void insertSpeedCommandUnlessPresent(Song& song, uint8_t parameter);

}  // namespace vx
