#include "editors/note_keys.h"

#include <algorithm>

#include "shell/tracker.h"
#include "song/chip_access.h"

namespace vx {

namespace {

enum : uint8_t { C = 1, Cs, D, Ds, E, F, Fs, G, Gs, A, As, H };

struct NoteKeyEntry {
    uint8_t scan;
    NoteKey key;
};

// Keys by position on a US layout: the two lower letter rows are a piano
// octave from Z and run on into the next octave from ","; the upper rows do
// the same an octave higher from Q and run on from I.
constexpr NoteKeyEntry kNoteKeys[] = {
    {0x2C, {C, 0}},  {0x1F, {Cs, 0}}, {0x2D, {D, 0}},  {0x20, {Ds, 0}}, {0x2E, {E, 0}},  {0x2F, {F, 0}},
    {0x22, {Fs, 0}}, {0x30, {G, 0}},  {0x23, {Gs, 0}}, {0x31, {A, 0}},  {0x24, {As, 0}}, {0x32, {H, 0}},
    {0x33, {C, 1}},  {0x26, {Cs, 1}}, {0x34, {D, 1}},  {0x27, {Ds, 1}}, {0x35, {E, 1}},  {0x10, {C, 1}},
    {0x03, {Cs, 1}}, {0x11, {D, 1}},  {0x04, {Ds, 1}}, {0x12, {E, 1}},  {0x13, {F, 1}},  {0x06, {Fs, 1}},
    {0x14, {G, 1}},  {0x07, {Gs, 1}}, {0x15, {A, 1}},  {0x08, {As, 1}}, {0x16, {H, 1}},  {0x17, {C, 2}},
    {0x0A, {Cs, 2}}, {0x18, {D, 2}},  {0x0B, {Ds, 2}}, {0x19, {E, 2}},  {0x1A, {F, 2}},  {0x0D, {Fs, 2}},
    {0x1B, {G, 2}},
};

// Instruments count from 1 (A) in events and records, from 0 in the editor.
constexpr int kFirstInstrumentNumber = 1;

}  // namespace

std::optional<NoteKey> noteKeyAt(uint8_t scan) {
    for (const NoteKeyEntry& entry : kNoteKeys)
        if (entry.scan == scan)
            return entry.key;
    return std::nullopt;
}

std::optional<PlayedNote> playNoteKey(Tracker& t, uint8_t scan) {
    const std::optional<NoteKey> key = noteKeyAt(scan);
    if (!key)
        return std::nullopt;
    const PlayedNote played{key->note,
                            static_cast<uint8_t>(std::min<int>(t.editor.octave + key->octaveOffset, kHighestOctave))};
    auditionNote(t, t.editor.currentInstrument + kFirstInstrumentNumber, played.note, played.octave);
    return played;
}

}  // namespace vx
