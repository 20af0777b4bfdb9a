#include "files/sadt_format.h"

#include "files/tempo_commands.h"

#include <algorithm>
#include <cstring>

#include "files/byte_reader.h"
#include "files/module_format.h"

namespace vx {

namespace {

using namespace sadt_layout;

// How a SAdT command's parameter p (high digit x = p / 16, low y = p % 16)
// becomes the tracker's.
enum class ParameterRule : uint8_t {
    zero,       // no counterpart: the command is dropped
    twoDigits,  // 10 x min(x, 9) + min(y, 9)
    atMost99,
    asIs,
    atMost63,
    volumeFast,   // x: 92x, up by x; x = 0: 93y, down by y
    speedOrRate,  // below 32 the speed; above, the rate 2p / 5 (at least 32)
};

struct CommandRule {
    uint8_t command;
    ParameterRule rule;
};

// By SAdT command 0..15.
constexpr CommandRule kCommandRules[16] = {
    {0, ParameterRule::twoDigits},  // arpeggio
    {1, ParameterRule::atMost99},   // slide up
    {2, ParameterRule::atMost99},   // slide down
    {8, ParameterRule::atMost99},   // tone portamento
    {0, ParameterRule::zero},
    {8, ParameterRule::atMost99},  // tone portamento (with volume slide: the slide is
                                   // lost)
    {0, ParameterRule::zero},
    {0, ParameterRule::zero},
    {0, ParameterRule::zero},
    {0, ParameterRule::zero},
    {9, ParameterRule::volumeFast},
    {5, ParameterRule::asIs},      // jump
    {4, ParameterRule::atMost63},  // volume
    {6, ParameterRule::asIs},      // break
    {0, ParameterRule::zero},
    {7, ParameterRule::speedOrRate},
};

constexpr uint8_t kSpeedCommand = 7;
constexpr int kLowestRate = 32;
constexpr int kHighestRate = 99;
constexpr int kHighestStorableNote = 96;  // H of octave 7
constexpr int kHighestInstrument = kInstrumentCount;

uint8_t convertParameter(ParameterRule rule, uint8_t p) {
    const int x = p >> 4;
    const int y = p & 15;
    switch (rule) {
        case ParameterRule::zero:
            return 0;
        case ParameterRule::twoDigits:
            return uint8_t(10 * std::min(x, 9) + std::min(y, 9));
        case ParameterRule::atMost99:
            return std::min<uint8_t>(p, 99);
        case ParameterRule::asIs:
            return p;
        case ParameterRule::atMost63:
            return std::min<uint8_t>(p, 63);
        case ParameterRule::volumeFast:
            return uint8_t(x != 0 ? 20 + std::min(x, 9) : 30 + std::min(y, 9));
        case ParameterRule::speedOrRate:
            return p < 32 ? p : uint8_t(std::max(2 * p / 5, kLowestRate));
    }
    return 0;
}

// Bytes the file lacks read as zero.
uint8_t byteAt(const ByteReader& file, size_t offset) {
    return file.byteAt(offset, 0);
}

uint16_t u16At(const ByteReader& file, size_t offset) {
    uint8_t bytes[2] = {};
    file.copyAt(offset, bytes, sizeof bytes);
    return uint16_t(bytes[0] | bytes[1] << 8);
}

// Copies what the file holds of `count` bytes at `offset`; the rest is zero.
void copyAt(const ByteReader& file, size_t offset, uint8_t* out, size_t count) {
    std::fill(out, out + count, uint8_t(0));
    file.copyAt(offset, out, count);
}

void readInstruments(const ByteReader& file, Song& song) {
    // Register bytes in file order, and where each goes.
    constexpr InstrumentByte kTargets[kInstrumentRegisterCount] = {kC0,    kMod20, kCar20, kMod60, kCar60, kMod80,
                                                                   kCar80, kModE0, kCarE0, kMod40, kCar40};
    for (int n = 0; n < kInstrumentCount; ++n) {
        Instrument& instrument = song.instruments[n];
        const size_t name = kNames + size_t(n) * kNameBytes + 1;
        for (size_t c = 0; c < kNameCharacters; ++c) {
            const uint8_t character = byteAt(file, name + c);
            instrument.name[c] = character == ' ' ? kNameBlank : character;
        }
        const size_t record = kInstruments + size_t(n) * kInstrumentBytes;
        for (int i = 0; i < kInstrumentRegisterCount; ++i)
            instrument.registers[kTargets[i]] = byteAt(file, record + size_t(i));
    }
}

void readTrack(const ByteReader& file, int track, Song& song, int pattern, int channel) {
    const size_t start = kTracks + size_t(track - 1) * kTrackBytes;
    for (int row = 0; row < kRowsPerPattern; ++row) {
        uint8_t bytes[kEventBytes];
        copyAt(file, start + size_t(row) * kEventBytes, bytes, kEventBytes);
        song.setEvent(pattern, row, channel, convertSadtEvent(bytes));
    }
}

}  // namespace

uint8_t sadtVersion(std::span<const uint8_t> file) {
    return byteAt(ByteReader(file), kVersion);
}

Event convertSadtEvent(const uint8_t* bytes) {
    Event event;
    const int n = bytes[0] >> 1;
    // Notes above H of octave 7 have no octave in an event: they are dropped.
    if (n != 0 && n <= kHighestStorableNote) {
        event.note = uint8_t(n % 12 == 0 ? 12 : n % 12);
        event.octave = uint8_t(n % 12 == 0 ? n / 12 - 1 : n / 12);
    }
    const int instrument = (bytes[0] & 1) << 4 | bytes[1] >> 4;
    // Instruments 27..31 are not in the song; the channel keeps the one it has.
    event.instrument = instrument <= kHighestInstrument ? uint8_t(instrument) : 0;
    const CommandRule& rule = kCommandRules[bytes[1] & 15];
    event.command = rule.command;
    event.parameter = convertParameter(rule.rule, bytes[2]);
    return event;
}

uint8_t sadtPlayRate(uint16_t tempo) {
    return uint8_t(std::clamp(2 * int(tempo) / 5, kLowestRate, kHighestRate));
}

uint8_t convertSadtSong(std::span<const uint8_t> bytes, Song& song) {
    const ByteReader file(bytes);
    readInstruments(file, song);

    copyAt(file, kOrderTable, song.orderTable, kOrderTableSize);
    for (uint8_t& entry : song.orderTable)
        entry = storablePatternNumber(entry);
    song.songLength = storableSongLength(byteAt(file, kSongLength));
    const int patterns = std::min<int>(u16At(file, kNumberOfPatterns), kPatternCount);
    const uint8_t rate = sadtPlayRate(u16At(file, kTempo));

    for (int i = 0; i < patterns * kTrackCount; ++i) {
        const int track = byteAt(file, kTrackTable + size_t(i));
        if (track >= 1 && track <= kTrackNumbers)
            readTrack(file, track, song, i / kTrackCount, i % kTrackCount);
    }
    insertSpeedCommand(song, rate);
    return rate;
}

}  // namespace vx
