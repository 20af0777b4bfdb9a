#pragma once
#include <cstdint>
#include <optional>

namespace vx {

struct Tracker;

// A note key of the keyboard: the note (1..12 = C..H) and how many octaves
// above the editor octave it lies.
struct NoteKey {
    uint8_t note;
    uint8_t octaveOffset;
};

struct PlayedNote {
    uint8_t note;
    uint8_t octave;
    bool operator==(const PlayedNote&) const = default;
};

constexpr uint8_t kHighestOctave = 7;

// The note key at a scan code (a key position, not a character), if any.
std::optional<NoteKey> noteKeyAt(uint8_t scan);

// For a note key: plays its note with the current instrument on channel 8
// and returns note and octave (the editor octave plus the key's offset,
// at most 7). Any other key plays nothing.
std::optional<PlayedNote> playNoteKey(Tracker& t, uint8_t scan);

}  // namespace vx
