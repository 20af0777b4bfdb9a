#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

constexpr int kInstrumentCount = 26;
constexpr int kPatternCount = 64;
constexpr int kRowsPerPattern = 64;
constexpr int kTrackCount = 9;
constexpr int kOrderTableSize = 128;
constexpr int kEventBytes = 3;
constexpr size_t kPatternBytes = kRowsPerPattern * kTrackCount * kEventBytes;  // 1728
constexpr int kTextBytes = 24;
constexpr int kInstrumentNameBytes = 23;
constexpr uint8_t kNameBlank = 0xFF;  // the blank of instrument names

// The eleven register bytes of an instrument, in stored order: the five cell
// registers of the modulator, the same five of the carrier, then C0h.
enum InstrumentByte : uint8_t {
    kMod20,
    kMod40,
    kMod60,
    kMod80,
    kModE0,
    kCar20,
    kCar40,
    kCar60,
    kCar80,
    kCarE0,
    kC0,
    kInstrumentRegisterCount
};

struct Instrument {
    uint8_t name[kInstrumentNameBytes];
    uint8_t registers[kInstrumentRegisterCount];

    static Instrument defaultInstrument();
};
static_assert(sizeof(Instrument) == 34);

// One cell of a pattern, unpacked. In memory it is three bytes, read as the
// little-endian value v: parameter = bits 0-7, command = 8-11,
// instrument = 12-16, octave = 17-19, note = 20-23.
struct Event {
    uint8_t note = 0;        // 0 none, 1..12 = C .. H
    uint8_t octave = 0;      // 0..7, the OPL2 block
    uint8_t instrument = 0;  // 0 none, 1..26 = A .. Z
    uint8_t command = 0;     // 0..15
    uint8_t parameter = 0;

    static Event decode(const uint8_t* bytes);
    void encode(uint8_t* bytes) const;
    bool operator==(const Event&) const = default;
};

// The one composition in memory. The 64 pattern blocks are obtained at
// start-up and attached here; they live until the program ends.
struct Song {
    char name[kTextBytes];
    char author[kTextBytes];
    Instrument instruments[kInstrumentCount];
    uint8_t songLength;
    uint8_t orderTable[kOrderTableSize];
    std::array<uint8_t*, kPatternCount> patterns;
    uint16_t edited;

    uint8_t* pattern(int p) const { return patterns[p]; }
    uint8_t* eventBytes(int p, int row, int track) const {
        return patterns[p] + kTrackCount * kEventBytes * row + kEventBytes * track;
    }
    Event event(int p, int row, int track) const { return Event::decode(eventBytes(p, row, track)); }
    void setEvent(int p, int row, int track, const Event& e) { e.encode(eventBytes(p, row, track)); }
    // Instrument n (1..26) is record n - 1.
    Instrument& instrument(int n) { return instruments[n - 1]; }
    const Instrument& instrument(int n) const { return instruments[n - 1]; }
};

// Empties the song's texts, order table and patterns, length 1, edited flag
// off. (Stopping play, the editor's position and the playback defaults belong
// to the callers that own them.)
void clearSongData(Song& song);
// All 26 instruments become the default instrument.
void resetInstruments(Song& song);

// Pattern memory owned by its holder, for code that has no DOS to ask for
// blocks (tools, tests).
class PatternMemory {
  public:
    PatternMemory() : bytes_(kPatternCount * kPatternBytes, 0) {}
    void attachTo(Song& song);

  private:
    std::vector<uint8_t> bytes_;
};

}  // namespace vx
