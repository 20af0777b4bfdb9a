/*
 * Builds default instruments, packs and unpacks three-byte pattern cells, empties a song, and
 * points its 64 pattern pointers into one owned buffer. Decode and encode invert each other for
 * in-range fields.
 */
#include "song/song.h"

#include <cstring>

namespace vx {

Instrument Instrument::defaultInstrument() {
    Instrument instrument{};
    // The name is blank-padded with no terminator; the seven letters overwrite only its start.
    std::memset(instrument.name, kNameBlank, sizeof instrument.name);
    std::memcpy(instrument.name, "unnamed", 7);
    return instrument;
}

Event Event::decode(const uint8_t* bytes) {
    Event e;
    e.parameter = bytes[0];
    e.command = bytes[1] & 0x0F;
    // The instrument spans two bytes: 18 is high nibble 2 of byte 1 plus bit 0 of byte 2.
    e.instrument = static_cast<uint8_t>((bytes[1] >> 4) | ((bytes[2] & 1) << 4));
    e.octave = (bytes[2] >> 1) & 7;
    e.note = bytes[2] >> 4;
    return e;
}

void Event::encode(uint8_t* bytes) const {
    bytes[0] = parameter;
    bytes[1] = static_cast<uint8_t>(((instrument & 15) << 4) | (command & 15));
    bytes[2] = static_cast<uint8_t>((note << 4) | ((octave & 7) << 1) | ((instrument >> 4) & 1));
}

void clearSongData(Song& song) {
    song.name[0] = 0;
    song.author[0] = 0;
    std::memset(song.orderTable, 0, sizeof song.orderTable);
    // Null (unattached) blocks are skipped.
    for (uint8_t* block : song.patterns)
        if (block)
            std::memset(block, 0, kPatternBytes);
    song.songLength = 1;
    song.edited = 0;
}

void resetInstruments(Song& song) {
    for (Instrument& instrument : song.instruments)
        instrument = Instrument::defaultInstrument();
}

void PatternMemory::attachTo(Song& song) {
    // Pattern p starts p × 1728 bytes in, so pattern 2 starts at 3456.
    for (int p = 0; p < kPatternCount; ++p)
        song.patterns[p] = bytes_.data() + p * kPatternBytes;
}

}  // namespace vx
