/*
 * Recognises a loaded file's kind from its name and a few fixed bytes, checks the version byte,
 * and hands the image to the reader for that format. The path is fileMarks, then recogniseFile,
 * then songRefusal, then importSong. importSong records the version and stops on a refusal before
 * it touches the song. Otherwise it fills the song, giving each reader only its own prefix of the
 * file through upTo. It then judges endedEarly by comparing the file's size with how far the song
 * says the file must reach.
 */
#include "files/song_import.h"

#include <algorithm>
#include <cstring>

#include "files/byte_reader.h"
#include "files/hsc_format.h"
#include "files/module_format.h"
#include "files/rad_format.h"
#include "files/sadt_format.h"

namespace vx {
namespace {

// The signature's last byte holds the module version; fewer bytes than this are compared as the
// signature text.
constexpr size_t kVersionIndex = 9;  // within the ten bytes at the signature

// Pattern offsets are 16-bit, so a RAD song's data starts in the first 64 KiB;
// twice that leaves room for the last pattern and reads nothing absurd.
constexpr size_t kRadReadLimit = size_t(1) << 17;

// Compares strlen(text) bytes, so callers must pass at least that many readable bytes; the
// four-character texts fit the eight start bytes, even from offset 4.
bool startsWith(const uint8_t* bytes, const char* text) {
    return std::memcmp(bytes, text, std::strlen(text)) == 0;
}

// The part of the file a reader looks at.
std::span<const uint8_t> upTo(std::span<const uint8_t> file, size_t limit) {
    // A 200 KiB file with a 128 KiB limit gives its first 131072 bytes; a shorter file stays
    // whole.
    return file.first(std::min(file.size(), limit));
}

// How far a SAdT file must reach for everything its track table names.
size_t sadtBytesNamed(std::span<const uint8_t> file) {
    using namespace sadt_layout;
    const ByteReader in(file);
    uint8_t count[2] = {};
    in.copyAt(kNumberOfPatterns, count, sizeof count);
    // Capped as convertSadtSong caps it, so only tracks that the conversion reads count.
    const int patterns = std::min<int>(count[0] | count[1] << 8, kPatternCount);
    // The track table alone needs this much; track k then ends at kTracks + k tracks, e.g. track 2
    // at 2190 + 384 = 2574.
    size_t end = kTrackTable + size_t(patterns) * kTrackCount;
    for (size_t i = 0; i < size_t(patterns) * kTrackCount; ++i) {
        const int track = in.byteAt(kTrackTable + i, 0);
        if (track >= 1 && track <= kTrackNumbers)
            end = std::max(end, kTracks + size_t(track) * kTrackBytes);
    }
    return end;
}

// How far a HSC file must reach for the patterns its order list plays.
size_t hscBytesNamed(const Song& song) {
    // Starting at 0 counts pattern 0 even for an empty order list; a highest entry of 3 needs four
    // pattern records.
    int highest = 0;
    for (int i = 0; i < song.songLength; ++i)
        highest = std::max<int>(highest, song.orderTable[i]);
    return hsc_layout::kPatternsOffset + size_t(highest + 1) * hsc_layout::kPatternRecordBytes;
}

}  // namespace

FileMarks fileMarks(std::span<const uint8_t> file) {
    FileMarks marks;
    const ByteReader in(file);
    in.copyAt(0, marks.start, sizeof marks.start);
    in.copyAt(module_layout::kSignature, marks.signature, sizeof marks.signature);
    return marks;
}

LoadedFileKind recogniseFile(const char* name, const FileMarks& marks) {
    // The name wins over any contents; strstr is case-sensitive, so ".HSC" falls through to the
    // byte checks.
    if (std::strstr(name, ".hsc"))
        return LoadedFileKind::hscSong;
    if (startsWith(marks.start, "SAdT"))
        return LoadedFileKind::sadtSong;
    if (startsWith(marks.start + 4, "by R"))
        return LoadedFileKind::radSong;
    if (std::memcmp(marks.signature, module_layout::kSignatureText, module_layout::kSignatureBytesCompared) == 0) {
        const uint8_t version = marks.signature[kVersionIndex];
        return version == kPlainModuleVersion || version == kPackedModuleVersion ? LoadedFileKind::module
                                                                                 : LoadedFileKind::unknownModule;
    }
    // Any file that matches nothing, including an empty one (all-zero marks), is taken for an
    // instrument file.
    return LoadedFileKind::instrumentFile;
}

LoadedFileKind recogniseFile(const char* name, std::span<const uint8_t> file) {
    return recogniseFile(name, fileMarks(file));
}

SongRefusal songRefusal(LoadedFileKind kind, std::span<const uint8_t> file) {
    switch (kind) {
        case LoadedFileKind::radSong:
            // A file too short for a version byte gives nullopt, which differs from kRadVersion
            // and is refused.
            return radVersion(file) == kRadVersion ? SongRefusal::none : SongRefusal::unknownRadVersion;
        case LoadedFileKind::sadtSong:
            return sadtVersion(file) == kSadtVersion ? SongRefusal::none : SongRefusal::unknownSadtVersion;
        case LoadedFileKind::unknownModule:
            return SongRefusal::unknownModuleVersion;
        case LoadedFileKind::instrumentFile:
            return SongRefusal::instrumentFile;
        case LoadedFileKind::module:
        case LoadedFileKind::hscSong:
            return SongRefusal::none;
    }
    return SongRefusal::none;
}

SongImport importSong(LoadedFileKind kind, std::span<const uint8_t> file, Song& song) {
    SongImport result;
    result.kind = kind;
    // Decided from the bytes alone before any write, so a refused file leaves the song as it was.
    result.refusal = songRefusal(kind, file);
    switch (kind) {
        case LoadedFileKind::radSong:
            // A RAD file without a version byte reports version 0.
            result.version = radVersion(file).value_or(0);
            break;
        case LoadedFileKind::sadtSong:
            result.version = sadtVersion(file);
            break;
        case LoadedFileKind::module:
        case LoadedFileKind::unknownModule:
            result.version = fileMarks(file).signature[kVersionIndex];
            break;
        default:
            break;
    }
    if (!result.imported())
        return result;

    switch (kind) {
        case LoadedFileKind::module:
            result.moduleRepairs = readModule(upTo(file, kLoadedFileReadLimit), song).repairs;
            result.endedEarly = result.moduleRepairs & kRepairPatternsCutShort;
            break;
        case LoadedFileKind::radSong:
            // The RAD and SAdT converters expect a cleared song with default instruments, so both
            // are prepared here first.
            clearSongData(song);
            resetInstruments(song);
            result.endedEarly = !convertRadSong(upTo(file, kRadReadLimit), song).complete;
            break;
        case LoadedFileKind::sadtSong:
            clearSongData(song);
            resetInstruments(song);
            result.playRate = convertSadtSong(upTo(file, sadt_layout::kLargestFile), song);
            // Measured against the whole file, not the truncated view the converter read.
            result.endedEarly = file.size() < sadtBytesNamed(file);
            break;
        case LoadedFileKind::hscSong:
            readHscSong(upTo(file, kHscReadLimit), song);
            result.endedEarly = file.size() < hscBytesNamed(song);
            break;
        case LoadedFileKind::unknownModule:
        case LoadedFileKind::instrumentFile:
            break;
    }
    return result;
}

SongImport importSongFile(const char* name, std::span<const uint8_t> file, Song& song) {
    return importSong(recogniseFile(name, file), file, song);
}

// The texts lack the padding the status-line constants carry.
const char* refusalMessage(SongRefusal refusal) {
    switch (refusal) {
        case SongRefusal::unknownRadVersion:
            return "Unknown RAD-Module-Version!?";
        case SongRefusal::unknownSadtVersion:
            return "Unknown SAdT-Module-Version!?";
        case SongRefusal::none:
        case SongRefusal::unknownModuleVersion:
        case SongRefusal::instrumentFile:
            break;
    }
    return nullptr;
}

}  // namespace vx
