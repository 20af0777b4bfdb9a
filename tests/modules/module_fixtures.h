/*
 * Helpers shared by the module tests: they fill text and instrument-name fields the way the format
 * holds them, build rich songs from a seed, compare two songs with a message naming the first
 * difference, and show or read raw file bytes. A test usually fills a GuardedSong with setText,
 * setInstrumentName or fillRichSong, writes and reads it through the module code, then checks the
 * result with sameSong. fillRichSong draws from one generator in a fixed order, so a seed always
 * gives the same song.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modules/guarded_song.h"
#include "song/song.h"

namespace vx::test {

// Zero-fills the whole field before copying, so a shorter text ends in zeros; a text of kTextBytes
// or more characters is cut and keeps no zero terminator.
inline void setText(char (&field)[kTextBytes], const std::string& text) {
    std::memset(field, 0, kTextBytes);
    std::memcpy(field, text.data(), std::min(text.size(), size_t(kTextBytes)));
}

// Pads with kNameBlank rather than zero, so a name has no terminator and ends where the blanks
// begin; longer names are cut to kInstrumentNameBytes.
inline void setInstrumentName(Instrument& instrument, const std::string& name) {
    std::memset(instrument.name, kNameBlank, kInstrumentNameBytes);
    std::memcpy(instrument.name, name.data(), std::min(name.size(), size_t(kInstrumentNameBytes)));
}

// Everything a module stores, compared byte for byte; the message names the
// first difference.
inline ::testing::AssertionResult sameSong(const Song& expected, const Song& actual) {
    if (std::memcmp(expected.name, actual.name, kTextBytes) != 0)
        return ::testing::AssertionFailure() << "song names differ";
    if (std::memcmp(expected.author, actual.author, kTextBytes) != 0)
        return ::testing::AssertionFailure() << "authors differ";
    // Instruments are reported counting from 1, so instruments[0] shows as instrument 1.
    for (int i = 0; i < kInstrumentCount; ++i)
        if (std::memcmp(&expected.instruments[i], &actual.instruments[i], sizeof(Instrument)) != 0)
            return ::testing::AssertionFailure() << "instrument " << i + 1 << " differs";
    if (expected.songLength != actual.songLength)
        return ::testing::AssertionFailure()
               << "song length " << int(actual.songLength) << ", expected " << int(expected.songLength);
    for (int i = 0; i < kOrderTableSize; ++i)
        if (expected.orderTable[i] != actual.orderTable[i])
            return ::testing::AssertionFailure() << "order entry " << i << " is " << int(actual.orderTable[i])
                                                 << ", expected " << int(expected.orderTable[i]);
    // Events are compared one at a time rather than as whole patterns, so the failure names the
    // pattern, row and track.
    for (int p = 0; p < kPatternCount; ++p)
        for (int row = 0; row < kRowsPerPattern; ++row)
            for (int track = 0; track < kTrackCount; ++track)
                if (std::memcmp(expected.eventBytes(p, row, track), actual.eventBytes(p, row, track), kEventBytes) != 0)
                    return ::testing::AssertionFailure()
                           << "pattern " << p << " row " << row << " track " << track << " differs";
    return ::testing::AssertionSuccess();
}

// A song that exercises every part of a module: full-length texts, named and
// blank-padded instruments with every register byte in use, the whole order
// table, and patterns of random events (with runs of empty ones and repeated
// tracks, as real songs have). Parameters stay below `parameterLimit`.
inline void fillRichSong(Song& song, uint32_t seed, int parameterLimit = 0x80, int patternsUsed = kPatternCount) {
    // Song, order table and events are all drawn from this one generator in a fixed order, so a
    // seed always gives the same song.
    std::mt19937 random(seed);
    // Gives 0 to limit - 1; limit must be positive.
    const auto below = [&](int limit) { return int(random() % uint32_t(limit)); };
    setText(song.name, "A song name of 23 chars");
    setText(song.author, "\x80uthor \xEE");  // code page 437 letters
    for (int i = 0; i < kInstrumentCount; ++i) {
        Instrument& instrument = song.instruments[i];
        // Instrument i gets i copies of the letter 'a' + i, so instrument 0 has an empty name;
        // names longer than kInstrumentNameBytes are cut by setInstrumentName.
        setInstrumentName(instrument, std::string(size_t(i), char('a' + i)));  // 0 to 25 letters: empty, short and full
        for (uint8_t& b : instrument.registers)
            b = uint8_t(below(256));
    }
    // Every order entry is below patternsUsed, so no pattern from patternsUsed on is referenced or
    // filled, and those patterns keep what the song held, empty in a fresh GuardedSong.
    song.songLength = kOrderTableSize;
    for (int i = 0; i < kOrderTableSize; ++i)
        song.orderTable[i] = uint8_t(below(patternsUsed));
    for (int p = 0; p < patternsUsed; ++p) {
        for (int track = 0; track < kTrackCount; ++track) {
            const int style = below(4);  // 0: empty, 1: copy of an earlier track, 2: sparse, 3: dense
            // Copies come only from earlier patterns, which are already filled; in pattern 0 style
            // 1 falls through and is written like a dense track.
            if (style == 1 && p > 0) {
                const int from = below(p);
                const int fromTrack = below(kTrackCount);
                for (int row = 0; row < kRowsPerPattern; ++row)
                    std::memcpy(song.eventBytes(p, row, track), song.eventBytes(from, row, fromTrack), kEventBytes);
                continue;
            }
            for (int row = 0; row < kRowsPerPattern; ++row) {
                uint8_t* event = song.eventBytes(p, row, track);
                // Sparse tracks leave about three rows in four empty.
                if (style == 0 || (style == 2 && below(4) != 0)) {
                    std::memset(event, 0, kEventBytes);
                    continue;
                }
                // The first event byte is the one kept below parameterLimit.
                event[0] = uint8_t(below(parameterLimit));
                event[1] = uint8_t(below(256));
                event[2] = uint8_t(below(256));
            }
        }
    }
}

// Uppercase two-digit bytes each followed by a space, so EXPECT_EQ on two hex strings shows both
// byte lists readably.
inline std::string hex(const std::vector<uint8_t>& bytes) {
    std::ostringstream out;
    for (const uint8_t b : bytes)
        out << std::hex << std::uppercase << (b < 16 ? "0" : "") << int(b) << ' ';
    return out.str();
}

// Little-endian: the byte at `at` is the low one; at + 1 must lie inside bytes.
inline uint16_t u16At(const std::vector<uint8_t>& bytes, size_t at) {
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace vx::test
