#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "song/song.h"

namespace vx {

// The tracker's own instrument file: the eleven register bytes, modulator and
// carrier side by side per register group, then C0h and a zero.
constexpr size_t kInstrumentFileBytes = 12;
using InstrumentFileImage = std::array<uint8_t, kInstrumentFileBytes>;

// Besides its own layout the reader knows two foreign ones by a marker: "AIE"
// at offset 20 (34 bytes used) and "SCRI" at offset 76 (80 bytes used).
enum class InstrumentFileLayout : uint8_t { own, aie, scri };
// The most of a file that any layout reads.
constexpr size_t kInstrumentFileReadLimit = 80;

struct InstrumentFileContents {
    InstrumentFileLayout layout = InstrumentFileLayout::own;
    uint8_t registers[kInstrumentRegisterCount] = {};  // in the instrument's own order
};

InstrumentFileImage encodeInstrumentFile(const Instrument& instrument);
// Any bytes at all are taken: a file too short for its layout supplies zeros
// for the bytes it lacks, and a file of no known layout is read as an own one.
InstrumentFileContents decodeInstrumentFile(std::span<const uint8_t> file);

}  // namespace vx
