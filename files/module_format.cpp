/*
 * Turns module images into songs and back. Reading checks signature and version with
 * identifyModule, empties the song and copies the header fields. It then brings the song length
 * and order entries into storable ranges, noting each change as a repair bit, and reads the plain
 * or packed pattern section. Writing works out H and falls back from packed to plain when
 * canPackPatterns refuses. It then lays out the header and appends patterns 0 to H in the chosen
 * form.
 */
#include "files/module_format.h"

#include <algorithm>
#include <cstring>

#include "files/byte_reader.h"
#include "files/packed_patterns.h"

namespace vx {
namespace layout = module_layout;
namespace {

// The instrument table fills the header exactly from kInstruments up to the song length byte, so
// copying sizeof song.instruments lines up with the file in both directions.
static_assert(sizeof(Song::instruments) == layout::kSongLength - layout::kInstruments);

constexpr uint8_t kStoredBlank = 0x20;  // older files hold blanks where the editor puts FFh

// Texts of 24 non-zero bytes have no end: they end after 23 characters.
void terminateText(char (&text)[kTextBytes]) {
    // Only a text with no zero in all 24 bytes is changed, by overwriting its last byte.
    if (std::memchr(text, 0, kTextBytes) == nullptr)
        text[kTextBytes - 1] = 0;
}

bool patternIsEmpty(const uint8_t* pattern) {
    return std::all_of(pattern, pattern + kPatternBytes, [](uint8_t b) { return b == 0; });
}

}  // namespace

ModuleKind identifyModule(std::span<const uint8_t> file) {
    if (file.size() < layout::kSignature + layout::kSignatureBytesCompared)
        return ModuleKind::notModule;
    if (std::memcmp(file.data() + layout::kSignature, layout::kSignatureText, layout::kSignatureBytesCompared) != 0)
        return ModuleKind::notModule;
    // A file of 1070 or 1071 bytes holding the signature has no version byte yet and counts as a
    // module of unknown version.
    if (file.size() < layout::kHeaderBytes)
        return ModuleKind::unknownVersion;  // a module, but no version to go by
    switch (file[layout::kVersion]) {
        case kPlainModuleVersion:
            return ModuleKind::plain;
        case kPackedModuleVersion:
            return ModuleKind::packed;
        default:
            return ModuleKind::unknownVersion;
    }
}

uint8_t storableSongLength(uint8_t songLength) {
    return std::clamp<uint8_t>(songLength, 1, kOrderTableSize);
}

uint8_t storablePatternNumber(uint8_t orderEntry) {
    return orderEntry < kPatternCount ? orderEntry : 0;
}

// Only the first L order entries count, with L clamped as a file stores it; patterns above that
// are then searched from 63 down. Example: order 0, 1, 2 with L = 3 and an event in pattern 10
// gives 10; with no events above pattern 2 it gives 2.
int highestPatternToStore(const Song& song) {
    int highest = 0;
    for (int i = 0; i < storableSongLength(song.songLength); ++i)
        highest = std::max<int>(highest, storablePatternNumber(song.orderTable[i]));
    for (int p = kPatternCount - 1; p > highest; --p)
        if (!patternIsEmpty(song.pattern(p)))
            return p;
    return highest;
}

ModuleReadResult readModule(std::span<const uint8_t> file, Song& song) {
    ModuleReadResult result;
    const ModuleKind kind = identifyModule(file);
    // Neither early return touches the song; an unknown version still reports its version byte
    // when the file reaches it.
    if (kind == ModuleKind::notModule)
        return result;
    if (kind == ModuleKind::unknownVersion) {
        result.status = ModuleReadStatus::unknownVersion;
        if (file.size() > layout::kVersion)
            result.version = file[layout::kVersion];
        return result;
    }
    result.version = file[layout::kVersion];
    result.status = ModuleReadStatus::loaded;

    // The song is emptied before anything is copied, so every part the file lacks stays as
    // cleared.
    clearSongData(song);
    resetInstruments(song);

    // The header is complete: identifyModule saw its last byte.
    ByteReader in(file);
    in.readInto(song.name, kTextBytes);
    in.readInto(song.author, kTextBytes);
    terminateText(song.name);
    terminateText(song.author);
    in.readInto(song.instruments, sizeof song.instruments);
    for (Instrument& instrument : song.instruments)
        std::replace(std::begin(instrument.name), std::end(instrument.name), kStoredBlank, kNameBlank);

    const uint8_t songLength = in.byteOr(1);
    const int storedHighest = in.byteOr(0);
    in.readInto(song.orderTable, kOrderTableSize);
    // The signature and version byte close the header: 1062 + 9 + 1 = 1072, where the pattern
    // section begins.
    in.skip(layout::kSignatureBytes + 1);

    song.songLength = storableSongLength(songLength);
    if (song.songLength != songLength)
        result.repairs |= kRepairSongLength;
    // All 128 entries are checked and stored, not just the first L.
    for (uint8_t& entry : song.orderTable) {
        if (storablePatternNumber(entry) != entry)
            result.repairs |= kRepairOrderEntries;
        entry = storablePatternNumber(entry);
    }
    // The file's own H is kept even above 63, because the packed reader needs it for the size of
    // the track map; the plain reader caps it below.
    if (storedHighest >= kPatternCount)
        result.repairs |= kRepairPatternsAbove63;

    if (kind == ModuleKind::packed) {
        const UnpackReport report = unpackPatterns(in, storedHighest, song);
        if (report.endedEarly)
            result.repairs |= kRepairPatternsCutShort;
        if (report.damaged)
            result.repairs |= kRepairPackedData;
        return result;
    }
    // Patterns beyond 63 follow the ones read and are simply not looked at.
    const int lastRead = std::min(storedHighest, kPatternCount - 1);
    for (int p = 0; p <= lastRead; ++p) {
        if (in.readInto(song.pattern(p), kPatternBytes) < kPatternBytes) {
            result.repairs |= kRepairPatternsCutShort;  // the rest stays as cleared
            break;
        }
    }
    return result;
}

ModuleImage writeModule(const Song& song, ModuleVariant variant) {
    ModuleImage image;
    image.highestPattern = highestPatternToStore(song);
    const int highest = image.highestPattern;
    if (variant == ModuleVariant::packed) {
        // When packing is refused the version stays at its plain default, so everything below
        // writes a plain module.
        image.packedRefused = !canPackPatterns(song, highest);
        if (!image.packedRefused)
            image.version = kPackedModuleVersion;
    }

    std::vector<uint8_t>& out = image.bytes;
    out.resize(layout::kHeaderBytes);
    // The texts go through a local copy so that the const song is not changed by the termination.
    char text[kTextBytes];
    std::memcpy(text, song.name, kTextBytes);
    terminateText(text);
    std::memcpy(&out[layout::kName], text, kTextBytes);
    std::memcpy(text, song.author, kTextBytes);
    terminateText(text);
    std::memcpy(&out[layout::kAuthor], text, kTextBytes);
    std::memcpy(&out[layout::kInstruments], song.instruments, sizeof song.instruments);
    out[layout::kSongLength] = storableSongLength(song.songLength);
    out[layout::kHighestPattern] = uint8_t(highest);
    for (int i = 0; i < kOrderTableSize; ++i)
        out[layout::kOrderTable + size_t(i)] = storablePatternNumber(song.orderTable[i]);
    // All nine signature bytes are written, although the reader compares only eight.
    std::memcpy(&out[layout::kSignature], layout::kSignatureText, layout::kSignatureBytes);
    out[layout::kVersion] = image.version;

    if (image.version == kPackedModuleVersion) {
        const PackedPatterns packed = packPatterns(song, highest);
        out.insert(out.end(), packed.bytes.begin(), packed.bytes.end());
        // The figure compares stored track bytes only; the map and count are left out of the
        // packed size.
        image.efficiency = packingEfficiency(packed.storedTrackBytes, highest);
        return image;
    }
    // Plain: patterns 0 to H follow one another, 1728 bytes each, exactly as the song holds them.
    for (int p = 0; p <= highest; ++p)
        out.insert(out.end(), song.pattern(p), song.pattern(p) + kPatternBytes);
    return image;
}

}  // namespace vx
