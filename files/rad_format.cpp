/*
 * Converts a RAD song image into the tracker's song. After the flags byte it skips an optional
 * zero-terminated description, then reads the instrument records, the order list and a table of
 * pattern offsets. Each pattern is read by its own reader at its absolute offset. A stage that
 * meets the end of the file returns false and the later stages do not run, but what was read stays
 * in the song. Tempo commands derived from the flags are inserted at the end whether or not the
 * file was complete.
 */
#include "files/rad_format.h"

#include "files/tempo_commands.h"

#include <algorithm>

#include "files/byte_reader.h"

namespace vx {
namespace {

constexpr uint8_t kSpeedRateCommand = 7;
constexpr uint8_t kPlayRate50Hz = 50;
constexpr uint8_t kTimerMode18Hz = 0;

constexpr uint8_t kLastLineBit = 0x80;
constexpr uint8_t kLastRecordBit = 0x80;
constexpr uint8_t kRowMask = 0x3F;
constexpr uint8_t kChannelMask = 0x0F;
constexpr uint8_t kInstrumentHighBit = 0x80;
constexpr uint8_t kHighestNote = 12;
constexpr uint8_t kHighestOctave = 7;

// Where the register bytes of a RAD instrument record go, in file order.
constexpr InstrumentByte kRadRegisterOrder[rad_layout::kInstrumentRegisterBytes] = {
    kCar20, kMod20, kCar40, kMod40, kCar60, kMod60, kCar80, kMod80, kC0, kCarE0, kModE0,
};

enum class ParameterRule : uint8_t { none, capped, volumeSlide };

struct CommandRule {
    uint8_t command;
    ParameterRule rule;
    uint8_t cap;
};

// The tracker command for each RAD command; the ones without a counterpart
// become an empty command.
constexpr CommandRule kCommandRules[16] = {
    {0, ParameterRule::none, 0},         // 0 none
    {1, ParameterRule::capped, 99},      // 1 slide up
    {2, ParameterRule::capped, 99},      // 2 slide down
    {8, ParameterRule::capped, 99},      // 3 tone portamento
    {0, ParameterRule::none, 0},         // 4
    {0, ParameterRule::none, 0},         // 5
    {0, ParameterRule::none, 0},         // 6
    {0, ParameterRule::none, 0},         // 7
    {0, ParameterRule::none, 0},         // 8
    {0, ParameterRule::none, 0},         // 9
    {9, ParameterRule::volumeSlide, 0},  // 10 volume slide: 50 and below down, above 50 up
    {0, ParameterRule::none, 0},         // 11
    {4, ParameterRule::capped, 63},      // 12 volume
    {6, ParameterRule::capped, 63},      // 13 pattern break
    {0, ParameterRule::none, 0},         // 14
    {7, ParameterRule::capped, 31},      // 15 speed
};

constexpr uint8_t kVolumeUpFast = 20;    // 92y
constexpr uint8_t kVolumeDownFast = 30;  // 93y
constexpr uint8_t kLargestStep = 9;

// Example: p = 0 gives 30 and p = 50 gives 30 + 100 / 11 = 39, while p = 60 gives 20 + 20 / 11 =
// 21 and p = 104 gives 29.
uint8_t volumeSlideParameter(uint8_t p) {
    if (p <= 50)
        return uint8_t(kVolumeDownFast + 2 * p / 11);
    // Past 104 the step would reach 10 and turn the slide up into a slide
    // down; the fastest step up is as far as it goes.
    const int step = std::min<int>(kLargestStep, ((2 * (p - 50)) & 0xFF) / 11);
    return uint8_t(kVolumeUpFast + step);
}

// Consumes bytes up to and including the first zero; returns false when the file ends before one.
bool skipDescription(ByteReader& in) {
    while (!in.atEnd())
        if (in.byteOr(0) == 0)
            return true;
    return false;
}

// Each record is a number byte, with 0 ending the list, then the register bytes in file order.
// Records numbered above kInstrumentCount are read past so the reader stays in step, and only
// stored ones are counted.
bool readInstruments(ByteReader& in, Song& song, RadConversion& result) {
    for (;;) {
        if (in.atEnd())
            return false;
        const uint8_t number = in.byteOr(0);
        if (number == 0)
            return true;
        uint8_t registers[rad_layout::kInstrumentRegisterBytes];
        // A record cut short ends the whole conversion as incomplete.
        if (in.readInto(registers, sizeof registers) < sizeof registers)
            return false;
        if (number > kInstrumentCount)
            continue;
        Instrument& instrument = song.instrument(number);
        for (size_t i = 0; i < sizeof registers; ++i)
            instrument.registers[kRadRegisterOrder[i]] = registers[i];
        ++result.instrumentsStored;
    }
}

bool readOrderList(ByteReader& in, Song& song) {
    if (in.atEnd())
        return false;
    // Every listed entry is consumed even after copying stops, so the reader ends on the pattern
    // offset table.
    const uint8_t length = in.byteOr(0);
    int copied = 0;
    bool copying = true;
    bool whole = true;
    for (int i = 0; i < length; ++i) {
        if (in.atEnd()) {
            whole = false;
            break;
        }
        const uint8_t entry = in.byteOr(0);
        // The order table holds 128 entries; a longer list is cut there.
        if (entry >= rad_layout::kPatternSlots || copied == kOrderTableSize)
            copying = false;
        // Once copying stops it never resumes, so valid entries after an out-of-range one are
        // dropped too.
        if (copying)
            song.orderTable[copied++] = entry;
    }
    // A song is never empty: a list that stops at once still plays pattern 0.
    song.songLength = uint8_t(std::max(copied, 1));
    return whole;
}

// Reads one pattern's lines; false when the file ends before its last line.
bool readPattern(ByteReader in, Song& song, int pattern) {
    for (;;) {
        if (in.atEnd())
            return false;
        // The row sits in the low six bits of the line byte; bit 7 marks the pattern's last line.
        const uint8_t line = in.byteOr(0);
        const int row = line & kRowMask;
        for (;;) {
            uint8_t record[3];
            // Each record is a channel byte (low nibble; bit 7 marks the line's last record), a
            // note byte, then an instrument and command byte.
            if (in.readInto(record, sizeof record) < sizeof record)
                return false;
            const uint8_t channel = record[0] & kChannelMask;
            uint8_t parameter = 0;
            // A parameter byte follows only when the command nibble is non-zero.
            if ((record[2] & 0x0F) != 0) {
                if (in.atEnd())
                    return false;
                parameter = in.byteOr(0);
            }
            // Channels 9 to 15 have no track here.
            if (channel < kTrackCount)
                song.setEvent(pattern, row, channel, convertRadEvent(record[1], record[2], parameter));
            if (record[0] & kLastRecordBit)
                break;
        }
        if (line & kLastLineBit)
            return true;
    }
}

}  // namespace

std::optional<uint8_t> radVersion(std::span<const uint8_t> file) {
    // Only the version byte is read; nullopt when the file ends before it.
    if (file.size() <= rad_layout::kVersionOffset)
        return std::nullopt;
    return file[rad_layout::kVersionOffset];
}

Event convertRadEvent(uint8_t noteByte, uint8_t instrumentCommandByte, uint8_t parameter) {
    Event e;
    // The instrument is the high nibble, plus 16 when bit 7 of the note byte is set, capped at
    // kInstrumentCount.
    const int instrument = (instrumentCommandByte >> 4) + ((noteByte & kInstrumentHighBit) ? 16 : 0);
    e.instrument = uint8_t(std::min(instrument, kInstrumentCount));

    const uint8_t n = noteByte & 0x0F;
    const uint8_t o = (noteByte >> 4) & 7;
    // Note nibble 0 means no note and 1 to 11 shift up by one, so 35h gives note 6 in octave 3;
    // nibbles 13 to 15 set neither note nor octave.
    if (n <= 11) {
        e.note = n == 0 ? 0 : uint8_t(n + 1);
        e.octave = o;
    } else if (n == 12) {
        // C of the next octave; above octave 7 the highest note there is.
        if (o < kHighestOctave) {
            e.note = 1;
            e.octave = uint8_t(o + 1);
        } else {
            e.note = kHighestNote;
            e.octave = kHighestOctave;
        }
    }

    // The low nibble of the same byte selects the RAD command; capped parameters are cut to the
    // rule's cap, so a speed of 40 becomes 31.
    const CommandRule& rule = kCommandRules[instrumentCommandByte & 0x0F];
    e.command = rule.command;
    switch (rule.rule) {
        case ParameterRule::none:
            e.parameter = 0;
            break;
        case ParameterRule::capped:
            e.parameter = std::min(parameter, rule.cap);
            break;
        case ParameterRule::volumeSlide:
            e.parameter = volumeSlideParameter(parameter);
            break;
    }
    return e;
}

// The first parameter goes in only when no speed command is already present; the second is
// inserted either way, and after the first.
void insertTempoCommands(Song& song, std::optional<uint8_t> firstParameter, uint8_t secondParameter) {
    if (firstParameter)
        insertSpeedCommandUnlessPresent(song, *firstParameter);
    insertSpeedCommand(song, secondParameter);
}

RadConversion convertRadSong(std::span<const uint8_t> file, Song& song) {
    RadConversion result;
    ByteReader in(file);
    // In a file shorter than the flags offset, flags read as 0 and the file is marked incomplete
    // below.
    in.skip(rad_layout::kFlagsOffset);
    const uint8_t flags = in.byteOr(0);

    bool complete = file.size() > rad_layout::kFlagsOffset;
    if (complete && (flags & kRadFlagDescription))
        complete = skipDescription(in);
    if (complete)
        complete = readInstruments(in, song, result);
    if (complete)
        complete = readOrderList(in, song);
    if (complete) {
        for (int p = 0; p < rad_layout::kPatternSlots; ++p) {
            // With fewer than two bytes left the offset reads as 0, so the remaining slots count
            // as absent.
            if (in.remaining() < 2)
                complete = false;
            const uint16_t offset = in.u16Or(0);
            if (offset == 0)
                continue;
            // A pattern is counted even when its data turns out cut short or lies out of range.
            ++result.patternsRead;
            // A separate reader per pattern lets patterns lie anywhere in the file and keeps a bad
            // one from disturbing the offset table loop.
            if (offset >= file.size() || !readPattern(ByteReader(file.subspan(offset)), song, p))
                result.complete = false;
        }
    }
    result.complete = result.complete && complete;

    // Tempo commands go in even for incomplete files; with no flags byte, this passes
    // kPlayRate50Hz and a speed field of 0.
    const bool slowTimer = flags & kRadFlagSlowTimer;
    insertTempoCommands(song, slowTimer ? kTimerMode18Hz : kPlayRate50Hz, flags & kRadFlagSpeedMask);
    return result;
}

}  // namespace vx
