/*
 * Moves modules between DOS files and memory. Reading pulls up to kModuleReadLimit bytes of an
 * opened file into memory and hands them to readModule. Saving builds the whole image first, then
 * passes saveFileSafely the header and pattern section in pieces, along with a hook for the
 * progress callback.
 */
#include "files/module_file.h"

#include <vector>

#include "files/file_image.h"
#include "platform/dos.h"

namespace vx {

ModuleReadResult readModuleFile(Dos& dos, int handle, Song& song) {
    const FileImage file = readFileImage(dos, handle, kModuleReadLimit);
    // A failed read matters only when not even the header arrived; otherwise the bytes that did
    // arrive are read, and a cut pattern section comes back as a repair.
    if (file.failed && file.bytes.size() < module_layout::kHeaderBytes)
        return {ModuleReadStatus::readError, 0, 0};
    // An error within the pattern section counts as the end of the file.
    return readModule(file.bytes, song);
}

ModuleReadResult loadModuleFile(Dos& dos, const char* name, Song& song) {
    const int handle = dos.open(name);
    if (handle < 0)
        return {ModuleReadStatus::cannotOpen, 0, 0};
    const ModuleReadResult result = readModuleFile(dos, handle, song);
    dos.close(handle);
    return result;
}

ModuleSaveResult saveModuleFile(Dos& dos, const char* name, const Song& song, ModuleVariant variant,
                                const BeforePatternWrite& beforePattern) {
    ModuleSaveResult result;
    // The image is built before anything is written, so the result carries it even when the save
    // fails.
    result.image = writeModule(song, variant);
    const ModuleImage& image = result.image;
    const std::span<const uint8_t> bytes(image.bytes);

    // Header first, then one piece per pattern (plain) or the packed section.
    std::vector<std::span<const uint8_t>> pieces{bytes.first(module_layout::kHeaderBytes)};
    const std::span<const uint8_t> patterns = bytes.subspan(module_layout::kHeaderBytes);
    if (image.version == kPackedModuleVersion) {
        pieces.push_back(patterns);
    } else {
        for (int p = 0; p <= image.highestPattern; ++p)
            pieces.push_back(patterns.subspan(size_t(p) * kPatternBytes, kPatternBytes));
    }
    const bool plain = image.version == kPlainModuleVersion;
    // Piece 0 is the header, so piece p + 1 holds pattern p: with H = 2 a plain save has four
    // pieces and reports patterns 0, 1 and 2, while packed saves report none.
    result.status = saveFileSafely(dos, name, pieces, [&](size_t piece) {
        if (plain && piece > 0 && beforePattern)
            beforePattern(int(piece - 1), image.highestPattern);
    });
    return result;
}

}  // namespace vx
