#pragma once
#include <cstdint>
#include <span>

#include "files/instrument_format.h"

namespace vx {

struct Tracker;

// The instrument reader of the file loader: fills the current instrument
// from a file the loader has opened (whatever its position), or from the
// image of it the loader has read, and names it after the file name field.
// Play goes on; the edited flag is left alone.
void readInstrumentFile(Tracker& t, int handle);
void readInstrumentFile(Tracker& t, std::span<const uint8_t> file);

// Writes the current instrument to the name in the file name field (its
// extension and the overwrite question are the caller's), so that a failed
// save leaves a file of that name as it was; shows the outcome and lists the
// directory afresh.
void writeInstrumentFile(Tracker& t);

}  // namespace vx
