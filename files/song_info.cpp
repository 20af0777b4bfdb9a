/*
 * Summarises a Song for listing outside the tracker. It records the name, the author, the order
 * length, the distinct patterns the order table plays, the number of non-empty events in those
 * patterns and the instruments those events name. Only patterns that the played order entries
 * reach are scanned, so events in unplayed patterns count for nothing.
 */
#include "files/song_info.h"

#include <algorithm>
#include <cstring>

#include "files/module_format.h"

namespace vx {
namespace {

std::string textOf(const char* text) {
    // strnlen stops at kTextBytes - 1, so a field with no terminator still yields at most that
    // many characters.
    return std::string(text, strnlen(text, kTextBytes - 1));
}  // as a module stores it

std::string instrumentName(const Instrument& instrument) {
    // The name field is fixed-width and is copied byte for byte with no terminator search; turning
    // blanks into spaces lets one trim drop the trailing ones.
    std::string name(reinterpret_cast<const char*>(instrument.name), kInstrumentNameBytes);
    std::replace(name.begin(), name.end(), char(kNameBlank), ' ');
    name.erase(name.find_last_not_of(' ') + 1);  // npos + 1 == 0 clears an all-blank name
    return name;
}

}  // namespace

SongInfo summarizeSong(const Song& song) {
    SongInfo info;
    info.name = textOf(song.name);
    info.author = textOf(song.author);
    info.songLength = storableSongLength(song.songLength);

    bool patternUsed[kPatternCount] = {};
    // Repeated order entries set the same flag again, so each pattern is listed once, in ascending
    // order.
    for (int i = 0; i < info.songLength; ++i)
        patternUsed[storablePatternNumber(song.orderTable[i])] = true;

    // One extra slot lets instrument numbers 1..kInstrumentCount index directly; instrument 0
    // counts as naming none.
    bool instrumentUsed[kInstrumentCount + 1] = {};
    for (int p = 0; p < kPatternCount; ++p) {
        if (!patternUsed[p])
            continue;
        info.patternsUsed.push_back(p);
        for (int row = 0; row < kRowsPerPattern; ++row) {
            for (int track = 0; track < kTrackCount; ++track) {
                const uint8_t* bytes = song.eventBytes(p, row, track);
                // Three zero bytes mark an empty event, which is neither counted nor decoded.
                if (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0)
                    continue;
                ++info.eventCount;
                const int instrument = Event::decode(bytes).instrument;
                if (instrument >= 1 && instrument <= kInstrumentCount)
                    instrumentUsed[instrument] = true;
            }
        }
    }
    for (int n = 1; n <= kInstrumentCount; ++n)
        if (instrumentUsed[n])
            info.instrumentsUsed.push_back({n, instrumentName(song.instrument(n))});
    return info;
}

}  // namespace vx
