#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "song/song.h"

namespace vx {

// RAD songs (version 10h): the layout the importer reads and its conversion
// into the tracker's own song, apart from DOS and the screen.

namespace rad_layout {
constexpr size_t kVersionOffset = 16;
constexpr size_t kFlagsOffset = 17;
constexpr size_t kInstrumentRegisterBytes = 11;
constexpr int kPatternSlots = 32;  // RAD patterns 0-31; order entries from 32 on end the list
}  // namespace rad_layout

constexpr uint8_t kRadVersion = 0x10;
constexpr uint8_t kRadFlagDescription = 0x80;
constexpr uint8_t kRadFlagSlowTimer = 0x40;
constexpr uint8_t kRadFlagSpeedMask = 0x0F;

// The version byte, or nullopt when the file is too short to hold one.
std::optional<uint8_t> radVersion(std::span<const uint8_t> file);

// One channel record of a pattern line (its note byte, the byte of
// instrument and command, and the parameter, 0 when the record has none).
Event convertRadEvent(uint8_t noteByte, uint8_t instrumentCommandByte, uint8_t parameter);

// What a RAD song holds that the tracker keeps. A file that ends early keeps
// what was read before its end.
struct RadConversion {
    bool complete = true;  // false: the file ended inside a section
    int instrumentsStored = 0;
    int patternsRead = 0;  // patterns with an offset, whether or not their data was whole
};

// Fills a cleared song with default instruments from a version 10h file
// image: instruments, order table, patterns and the two tempo commands.
RadConversion convertRadSong(std::span<const uint8_t> file, Song& song);

// Puts the tempo commands into row 0 of the pattern the song starts with.
// The first (a play rate, if given) goes into the first track with neither
// command nor parameter, unless a speed/rate command comes before it; the
// second (the speed) into the first such track then left.
void insertTempoCommands(Song& song, std::optional<uint8_t> firstParameter, uint8_t secondParameter);

}  // namespace vx
