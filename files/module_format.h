#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "song/song.h"

namespace vx {

// The module file (.vxm): a 1072-byte header, then the patterns, plain
// (version 10h: patterns 0 to H as 1728-byte images) or packed (version 11h,
// packed_patterns.h). Multi-byte values are little-endian.
namespace module_layout {
constexpr size_t kName = 0;              // 24 bytes, zero-terminated
constexpr size_t kAuthor = 24;           // 24 bytes, zero-terminated
constexpr size_t kInstruments = 48;      // 26 x 34 bytes
constexpr size_t kSongLength = 932;      // L, 1..128
constexpr size_t kHighestPattern = 933;  // H, the highest pattern stored
constexpr size_t kOrderTable = 934;      // all 128 entries
constexpr size_t kSignature = 1062;      // "DrAVeNToR"
constexpr size_t kVersion = 1071;
constexpr size_t kHeaderBytes = 1072;  // the pattern section starts here

constexpr char kSignatureText[] = "DrAVeNToR";
constexpr size_t kSignatureBytes = 9;
constexpr size_t kSignatureBytesCompared = 8;  // the ninth byte is never compared
}  // namespace module_layout

constexpr uint8_t kPlainModuleVersion = 0x10;
constexpr uint8_t kPackedModuleVersion = 0x11;

enum class ModuleKind : uint8_t {
    notModule,       // no signature: some other kind of file
    plain,           // version 10h
    packed,          // version 11h
    unknownVersion,  // the signature with any other version: nothing to read
};

// Looks only at the signature and version bytes (1062 to 1071). A file that
// ends within them is no module before the eighth signature byte, and of no
// known version after it.
ModuleKind identifyModule(std::span<const uint8_t> file);

// What the reader had to make of a damaged or cut file. The song then holds
// everything that could be read.
enum ModuleRepair : uint8_t {
    kRepairPatternsCutShort = 1 << 0,  // the file ended inside the pattern section: the rest stays empty
    kRepairSongLength = 1 << 1,        // a song length of 0 became 1, one above 128 became 128
    kRepairPatternsAbove63 = 1 << 2,   // H above 63: patterns beyond 63 were read past and dropped
    kRepairOrderEntries = 1 << 3,      // order entries above 63 became 0
    kRepairPackedData = 1 << 4,        // packed data naming no row or track of the song was skipped
};

enum class ModuleReadStatus : uint8_t {
    loaded,          // the song holds the module (see the repairs)
    notModule,       // song untouched
    unknownVersion,  // song untouched
    cannotOpen,      // (file functions) the file did not open; song untouched
    readError,       // (file functions) DOS failed before the header was read; song untouched
};

struct ModuleReadResult {
    ModuleReadStatus status = ModuleReadStatus::notModule;
    uint8_t version = 0;
    uint8_t repairs = 0;  // ModuleRepair bits
};

// Reads a whole module file image into the song (its patterns attached):
// first empties the song and resets its instruments, then fills in what the
// file holds. Blanks (20h) in instrument names become FFh, the name blank.
// Never writes outside the 64 patterns, whatever the file holds.
ModuleReadResult readModule(std::span<const uint8_t> file, Song& song);

// Song length and order entries as a file stores them: length 1..128, entries
// 0..63. The reader makes every song fit these; the writer stores them so.
uint8_t storableSongLength(uint8_t songLength);
uint8_t storablePatternNumber(uint8_t orderEntry);

// H: the highest pattern the order table plays, or, when higher, the highest
// pattern holding any event, so that no composed pattern is left out.
int highestPatternToStore(const Song& song);

struct ModuleImage {
    std::vector<uint8_t> bytes;
    uint8_t version = kPlainModuleVersion;
    int highestPattern = 0;
    // Packed only: the efficiency figure in percent (packed_patterns.h).
    int efficiency = 0;
    // Packed asked for, but an event parameter of 80h or more cannot be
    // packed: the image is a plain module (efficiency 0), which holds it.
    bool packedRefused = false;
};

enum class ModuleVariant : uint8_t { plain, packed };

// The module file of the song, as "Save tune" (plain) or "Save packed" writes it.
ModuleImage writeModule(const Song& song, ModuleVariant variant);

}  // namespace vx
