/*
 * Packs and unpacks the pattern section of packed modules. Packing copies each track's 64 events,
 * which lie one row stride apart in a pattern, into a contiguous block. It maps every track to the
 * lowest-numbered equal one, then writes the map, the count and each reference track, coding empty
 * runs as one byte. Unpacking reads the map and decodes the stored tracks straight into the song.
 * It then fills every mapped track from its reference in one ascending pass, noting damage in the
 * report instead of stopping.
 */
#include "files/packed_patterns.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vx {
namespace {

using Track = std::array<uint8_t, kTrackBytes>;

// Events are laid out row by row with one event per channel, so consecutive events of one track
// lie one stride apart.
constexpr size_t kRowStride = kTrackCount * kEventBytes;  // 27 bytes from one row of a track to the next

// Track 20, for example, is pattern 2, channel 2.
uint8_t* trackEvent(Song& song, int track, int row) {
    return song.eventBytes(track / kTrackCount, row, track % kTrackCount);
}

// Gathering the events into one block lets tracks be compared whole with == and coded row by row.
Track copyTrack(const Song& song, int track) {
    Track out;
    const uint8_t* from = song.eventBytes(track / kTrackCount, 0, track % kTrackCount);
    for (int row = 0; row < kTrackRows; ++row)
        std::memcpy(&out[size_t(row) * kEventBytes], from + row * kRowStride, kEventBytes);
    return out;
}

bool isEmptyEvent(const uint8_t* event) {
    return event[0] == 0 && event[1] == 0 && event[2] == 0;
}

void putU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

// Appends the coded events of one track; returns how many bytes that took.
size_t codeTrack(const Track& track, std::vector<uint8_t>& out) {
    const size_t start = out.size();
    int row = 0;
    // Example: a track whose only event is on row 10 codes as 8Ah, the three event bytes, then B5h
    // for rows 11 to 63, five bytes in all. An all-empty track is the single byte C0h, the largest
    // run byte.
    while (row < kTrackRows) {
        int empty = 0;
        while (row + empty < kTrackRows && isEmptyEvent(&track[size_t(row + empty) * kEventBytes]))
            ++empty;
        if (empty > 0)
            out.push_back(uint8_t(kEmptyRunBase + empty));
        row += empty;
        // A trailing run ends the track; no event follows it.
        if (row == kTrackRows)
            break;
        const uint8_t* event = &track[size_t(row) * kEventBytes];
        out.insert(out.end(), event, event + kEventBytes);
        ++row;
    }
    return out.size() - start;
}

// Decodes one stored track into `target` (nullptr: read past it and drop it).
void decodeTrack(ByteReader& in, uint8_t* const* target, UnpackReport& report) {
    int row = 0;
    while (row < kTrackRows) {
        // Rows not reached keep what they held, which in a freshly cleared song is empty events.
        if (in.atEnd()) {
            report.endedEarly = true;
            return;
        }
        const uint8_t first = in.byteOr(0);
        if (first >= kEmptyRunBase) {
            int run = first - kEmptyRunBase;
            // Run byte 80h advances nothing, and a run past row 63 would write beyond the track;
            // both are flagged, and the clamp keeps every write inside the track.
            if (run == 0 || row + run > kTrackRows)
                report.damaged = true;
            run = std::min(run, kTrackRows - row);
            for (int i = 0; i < run; ++i, ++row)
                if (target)
                    std::memset(target[row], 0, kEventBytes);
            continue;
        }
        // A byte below 80h is itself the event's first byte, so only two more are read.
        uint8_t event[kEventBytes] = {first, 0, 0};
        if (in.readInto(event + 1, 2) < 2)
            report.endedEarly = true;  // the missing bytes stay 0
        if (target)
            std::memcpy(target[row], event, kEventBytes);
        ++row;
    }
}

}  // namespace

bool canPackPatterns(const Song& song, int highestPattern) {
    for (int p = 0; p <= highestPattern; ++p) {
        const uint8_t* pattern = song.pattern(p);
        for (size_t at = 0; at < kPatternBytes; at += kEventBytes)
            if (pattern[at] >= kEmptyRunBase)
                return false;  // never an empty event: its first byte is not 0
    }
    return true;
}

PackedPatterns packPatterns(const Song& song, int highestPattern) {
    // With H = 3 this is 36 tracks; for H up to 63 it never exceeds 576.
    const int n = (highestPattern + 1) * kTrackCount;
    std::vector<Track> tracks;
    tracks.reserve(size_t(n));
    for (int t = 0; t < n; ++t)
        tracks.push_back(copyTrack(song, t));

    // Each track maps to the lowest-numbered track with the same contents; a
    // track once matched is never used as a reference again.
    std::vector<uint16_t> map(static_cast<size_t>(n));
    std::vector<bool> matched(static_cast<size_t>(n), false);
    int duplicates = 0;
    // Example: if tracks 0, 5 and 9 are equal, map[5] and map[9] become 0 with two duplicates, and
    // tracks 5 and 9 are later skipped as references.
    for (int r = 0; r < n; ++r) {
        if (matched[size_t(r)])
            continue;
        map[size_t(r)] = uint16_t(r);
        for (int t = r + 1; t < n; ++t) {
            if (matched[size_t(t)] || tracks[size_t(t)] != tracks[size_t(r)])
                continue;
            matched[size_t(t)] = true;
            map[size_t(t)] = uint16_t(r);
            ++duplicates;
        }
    }

    PackedPatterns packed;
    // n minus the duplicates is exactly the number of tracks mapped to themselves, which the loop
    // below stores in ascending order.
    packed.storedTracks = uint16_t(n - duplicates);
    for (const uint16_t entry : map)
        putU16(packed.bytes, entry);
    putU16(packed.bytes, packed.storedTracks);
    for (int t = 0; t < n; ++t) {
        if (map[size_t(t)] != t)
            continue;
        putU16(packed.bytes, uint16_t(t));
        // The 2 counts the track number written before the coded events.
        packed.storedTrackBytes += uint32_t(2 + codeTrack(tracks[size_t(t)], packed.bytes));
    }
    return packed;
}

int packingEfficiency(uint32_t storedTrackBytes, int highestPattern) {
    const uint64_t plainBytes = uint64_t(highestPattern + 1) * kPatternBytes;
    // 64-bit arithmetic keeps the product from overflowing. Example: 1000 stored bytes with H = 0
    // gives 100 - floor(100000 / 1728) = 100 - 57 = 43; a stored size above the plain one goes
    // negative and comes out as 0.
    const int64_t efficiency = 100 - int64_t(uint64_t(storedTrackBytes) * 100 / plainBytes);
    return int(std::max<int64_t>(efficiency, 0));
}

UnpackReport unpackPatterns(ByteReader& in, int storedHighestPattern, Song& song) {
    UnpackReport report;
    // A header H of 255 means 2304 map entries, all of which must be read to reach the stored
    // tracks, while only the first 576 tracks fit the song.
    const int n = (storedHighestPattern + 1) * kTrackCount;
    const int kept = std::min(n, kMaxTracks);  // tracks the song can hold

    std::vector<uint16_t> map(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) {
        if (in.remaining() < 2)
            report.endedEarly = true;
        map[size_t(t)] = in.u16Or(uint16_t(t));  // a missing entry: the track keeps its own contents
    }
    if (in.remaining() < 2)
        report.endedEarly = true;
    // A missing count stores no tracks.
    const uint16_t storedCount = in.u16Or(0);

    for (int i = 0; i < storedCount; ++i) {
        if (in.remaining() < 2) {
            report.endedEarly = true;
            break;
        }
        const int t = in.u16Or(0);
        // A number at or past n is flagged, but its events are still read past into nothing, so
        // the tracks that follow stay in step.
        if (t >= n)
            report.damaged = true;
        std::array<uint8_t*, kTrackRows> rows{};
        if (t < kept)
            for (int row = 0; row < kTrackRows; ++row)
                rows[size_t(row)] = trackEvent(song, t, row);
        decodeTrack(in, t < kept ? rows.data() : nullptr, report);
        // Once the section has ended, no further track can be read.
        if (report.endedEarly)
            break;
    }

    // Every entry names a lower track, so one ascending pass copies chains too.
    for (int t = 0; t < kept; ++t) {
        const int source = map[size_t(t)];
        if (source == t)
            continue;
        // A map entry above its own track breaks the rule the single pass relies on, so it is
        // flagged and the track keeps what it has.
        if (source > t) {
            report.damaged = true;
            continue;
        }
        for (int row = 0; row < kTrackRows; ++row)
            std::memcpy(trackEvent(song, t, row), trackEvent(song, source, row), kEventBytes);
    }
    // Dropped tracks are never copied, but their map entries are still checked.
    for (int t = kept; t < n; ++t)
        if (map[size_t(t)] > t)
            report.damaged = true;
    return report;
}

}  // namespace vx
