#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "shell/play_commands.h"
#include "song/chip_access.h"
#include "song/play_control.h"
#include "support/tracker_rig.h"

namespace vx::test {

using Writes = std::vector<Opl2Write>;

// A rig with the playback defaults (speed 6, 50 Hz) and instrument A set to
// recognisable register bytes, for tests that play a few rows and look at
// the chip writes of each tick.
struct ReplayRig : TrackerRig {
    // Modulator 20h..E0h, carrier 20h..E0h, C0h. Both total levels carry key
    // scale bits, so a level write shows which bytes it came from.
    static constexpr uint8_t kInstrumentA[kInstrumentRegisterCount] = {0x21, 0x8A, 0xF2, 0x45, 0x01, 0x31,
                                                                       0x44, 0xE3, 0x56, 0x02, 0x0E};

    Tracker& t = tracker;

    ReplayRig() {
        setPlaybackDefaults(t);
        std::copy(std::begin(kInstrumentA), std::end(kInstrumentA), t.song.instrument(1).registers);
        clearWrites();
    }

    void put(int pattern, int row, int track, Event e) { t.song.setEvent(pattern, row, track, e); }

    // Starts play and forgets the chip reset it made.
    void startSong(uint8_t position = 0) {
        t.editor.orderPosition = position;
        playSong(t);
        clearWrites();
    }
    void startPattern(uint8_t position) {
        t.editor.orderPosition = position;
        playPattern(t);
        clearWrites();
    }

    // The chip writes of each of the next n ticks.
    std::vector<Writes> run(int n) {
        std::vector<Writes> ticks;
        for (int i = 0; i < n; ++i)
            ticks.push_back(tick());
        return ticks;
    }
    // Runs n ticks, keeping nothing.
    void skip(int n) {
        for (int i = 0; i < n; ++i)
            tick();
    }
};

inline Event note(uint8_t n, uint8_t octave, uint8_t instrument = 0, uint8_t command = 0, uint8_t parameter = 0) {
    return Event{n, octave, instrument, command, parameter};
}
inline Event effect(uint8_t command, uint8_t parameter) {
    return Event{0, 0, 0, command, parameter};
}

// The writes to one register.
inline Writes to(const Writes& writes, uint8_t reg) {
    Writes out;
    std::copy_if(writes.begin(), writes.end(), std::back_inserter(out),
                 [&](const Opl2Write& w) { return w.reg == reg; });
    return out;
}

// The linear pitch that a pair of A0h/B0h writes sets (key-on bit ignored).
inline int pitchWritten(uint8_t a0, uint8_t b0) {
    const int fNumber = a0 | (b0 & 3) << 8;
    const int block = (b0 >> 2) & 7;
    return block * 344 + fNumber - 342;
}

// The pitch a tick left on a channel, or -1 when it wrote none.
inline int pitchOf(const Writes& writes, int channel) {
    const Writes a0 = to(writes, static_cast<uint8_t>(0xA0 + channel));
    const Writes b0 = to(writes, static_cast<uint8_t>(0xB0 + channel));
    if (a0.empty() || b0.empty())
        return -1;
    return pitchWritten(a0.back().value, b0.back().value);
}

inline bool keyedOn(const Writes& writes, int channel) {
    const Writes b0 = to(writes, static_cast<uint8_t>(0xB0 + channel));
    return std::any_of(b0.begin(), b0.end(), [](const Opl2Write& w) { return (w.value & 0x20) != 0; });
}
// A key off followed by a key on: the note started anew.
inline bool retriggered(const Writes& writes, int channel) {
    const Writes b0 = to(writes, static_cast<uint8_t>(0xB0 + channel));
    return std::any_of(b0.begin(), b0.end(), [](const Opl2Write& w) { return (w.value & 0x20) == 0; });
}

}  // namespace vx::test
