#include "files/hsc_format.h"

#include <algorithm>
#include <array>

#include "files/byte_reader.h"
#include "files/tempo_commands.h"

namespace vx {
namespace {

using namespace hsc_layout;

// Where each register byte of a HSC instrument record goes, in file order.
constexpr std::array<InstrumentByte, kInstrumentRegisterCount> kRecordOrder = {
    kCar20, kMod20, kCar40, kMod40, kCar60, kMod60, kCar80, kMod80, kC0, kCarE0, kModE0,
};

// Set-volume levels for HSC volume steps 0 (silent) to 15 (loudest).
constexpr std::array<uint8_t, 16> kVolumeLevels = {0, 3, 6, 9, 11, 13, 16, 18, 20, 23, 28, 33, 38, 42, 52, 63};

constexpr uint8_t kNoNote = 0x00;
constexpr uint8_t kRest = 0x7F;
constexpr uint8_t kInstrumentChange = 0x80;
constexpr uint8_t kMaxOctave = 7;
constexpr uint8_t kVolumeUnset = 63;  // loudest: no volume command needed

constexpr uint8_t kCommandSlideUp = 1;
constexpr uint8_t kCommandSlideDown = 2;
constexpr uint8_t kCommandLevels = 3;
constexpr uint8_t kCommandVolume = 4;
constexpr uint8_t kCommandBreak = 6;
constexpr uint8_t kCommandSpeed = 7;

// HSC levels run 0 (loud) to 15 (soft); the tracker's level digit 1 to 9.
uint8_t levelDigit(uint8_t y) {
    return uint8_t(9 * (15 - y) / 16 + 1);
}

struct TrackerCommand {
    uint8_t command = 0;
    uint8_t parameter = 0;
};

TrackerCommand convertCommand(uint8_t e) {
    const uint8_t y = e & 0x0F;
    switch (e >> 4) {
        case 0x0:
            return e == 0x01 ? TrackerCommand{kCommandBreak, 0} : TrackerCommand{};
        case 0x1:
            return {kCommandSlideUp, y};
        case 0x2:
            return {kCommandSlideDown, y};
        case 0xA:
            return {kCommandLevels, uint8_t(10 * levelDigit(y))};  // carrier digit
        case 0xB:
            return {kCommandLevels, levelDigit(y)};  // modulator digit
        case 0xC:
            return {kCommandVolume, kVolumeLevels[size_t(15 - y)]};
        case 0xF:
            return {kCommandSpeed, uint8_t(y + 1)};
        default:
            return {};
    }
}

// Whatever lies past the end of the file reads as 0, which is an empty cell,
// a zero register byte, an unused order entry.
uint8_t at(const ByteReader& file, size_t offset) {
    return file.byteAt(offset, 0);
}

void readInstruments(const ByteReader& file, Song& song) {
    for (int n = 0; n < kInstrumentsRead; ++n) {
        const size_t record = size_t(n) * kInstrumentRecordBytes;
        for (size_t i = 0; i < kRecordOrder.size(); ++i)
            song.instruments[n].registers[kRecordOrder[i]] = at(file, record + i);
    }
}

// Returns H, the highest pattern the song plays.
int readOrderList(const ByteReader& file, Song& song) {
    const size_t entriesRead =
        std::min<size_t>(kOrderListEntries, file.size() > kOrderListOffset ? file.size() - kOrderListOffset : 0);
    int length = 0;
    int highest = 0;
    bool ended = false;
    for (size_t i = 0; i < entriesRead; ++i) {
        const uint8_t entry = at(file, kOrderListOffset + i);
        // Entries past the end mark (often FFh) would name patterns the song lacks.
        song.orderTable[i] = entry < kPatternCount ? entry : 0;
        if (entry > kLastPlayedPattern)
            ended = true;
        if (ended)
            continue;
        ++length;
        highest = std::max<int>(highest, entry);
    }
    // The tracker always plays at least one order entry.
    song.songLength = uint8_t(std::max(length, 1));
    return highest;
}

void readPatterns(const ByteReader& file, int highest, Song& song) {
    for (int p = 0; p <= highest; ++p) {
        const size_t start = kPatternsOffset + size_t(p) * kPatternRecordBytes;
        if (start >= file.size())
            return;  // a read that returns nothing ends the patterns
        for (int row = 0; row < kRowsPerPattern; ++row) {
            for (int track = 0; track < kTrackCount; ++track) {
                const size_t cell = start + size_t(row * kTrackCount + track) * 2;
                song.setEvent(p, row, track, convertHscCell(at(file, cell), at(file, cell + 1)));
            }
        }
    }
}

// HSC notes play with the channel's last instrument change and volume; the
// tracker's notes name both, so carry them into the notes in play order.
void carryInstrumentsAndVolumes(Song& song) {
    std::array<bool, kPatternCount> visited{};
    std::array<uint8_t, kTrackCount> instrument{};
    std::array<uint8_t, kTrackCount> volume{};
    for (int c = 0; c < kTrackCount; ++c) {
        instrument[size_t(c)] = uint8_t(c + 1);
        volume[size_t(c)] = kVolumeUnset;
    }
    for (int position = 0; position < song.songLength; ++position) {
        const int p = song.orderTable[position];
        if (visited[size_t(p)])
            continue;
        visited[size_t(p)] = true;
        for (int c = 0; c < kTrackCount; ++c) {
            for (int row = 0; row < kRowsPerPattern; ++row) {
                Event e = song.event(p, row, c);
                if (e.command == kCommandVolume)
                    volume[size_t(c)] = e.parameter;
                if (e.instrument != 0) {
                    instrument[size_t(c)] = e.instrument;
                    volume[size_t(c)] = kVolumeUnset;
                }
                if (e.note == 0)
                    continue;
                e.instrument = instrument[size_t(c)];
                if (volume[size_t(c)] != kVolumeUnset && e.command == 0) {
                    e.command = kCommandVolume;
                    e.parameter = volume[size_t(c)];
                }
                song.setEvent(p, row, c, e);
            }
        }
    }
}

// HSC songs play at speed 2 on the 18.2 Hz timer. A speed command already in
// row 0 is kept; the rate always goes in where a track is free.
void insertTempoCommands(Song& song) {
    insertSpeedCommandUnlessPresent(song, 2);
    insertSpeedCommand(song, 0);  // the 18.2 Hz timer
}

}  // namespace

Event convertHscCell(uint8_t note, uint8_t command) {
    Event e;
    if (note == kInstrumentChange) {
        e.instrument = uint8_t(std::min(command + 1, kInstrumentCount));
        return e;
    }
    if (note != kNoNote && note != kRest) {
        e.note = uint8_t((note - 1) % 12 + 1);
        e.octave = uint8_t(std::min((note - 1) / 12, int(kMaxOctave)));
    }
    const TrackerCommand converted = convertCommand(command);
    e.command = converted.command;
    e.parameter = converted.parameter;
    return e;
}

void readHscSong(std::span<const uint8_t> bytes, Song& song) {
    clearSongData(song);
    resetInstruments(song);
    const ByteReader file(bytes);
    readInstruments(file, song);
    const int highest = readOrderList(file, song);
    readPatterns(file, highest, song);
    carryInstrumentsAndVolumes(song);
    insertTempoCommands(song);
}

}  // namespace vx
