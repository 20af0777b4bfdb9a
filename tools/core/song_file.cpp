/*
 * Reads a song file as the tracker would load it and turns import results into messages for users.
 * readSongFile refuses anything but a regular file, reads no more than kLoadedFileReadLimit bytes,
 * and works out the name the tracker lists the file under. It then classifies the bytes with
 * recogniseFile, using both that name and the contents. The import of a SongFile happens
 * elsewhere. refusalText, endedEarlyNote and sourceFormatName describe the SongImport it returns.
 * Failures are thrown as SongFileError with text meant for users.
 */
#include "tools/core/song_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "files/listed_name.h"
#include "files/module_format.h"
#include "files/rad_format.h"
#include "files/sadt_format.h"
#include "platform/dos_names.h"

namespace vx {
namespace {

// Gives two upper-case hex digits plus 'h', so 16 becomes "10h". Eight bytes leave room for "FFh"
// and the terminator.
std::string hex(uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", value);
    return text;
}

}  // namespace

std::string trackerNameOf(const std::string& hostFileName) {
    // The host name goes in as a one-name list, and the first DOS name returned is used.
    const std::vector<std::string> dosNames = shortNamesFor({hostFileName});
    char listed[kFileNameBytes];
    // listedName fills a fixed buffer of kFileNameBytes with the form the file list shows.
    listedName(dosNames.front().c_str(), listed);
    return listed;
}

SongFile readSongFile(const std::string& path) {
    struct stat info {};
    // stat comes first so that a directory or device is reported as such rather than as a failed
    // read.
    if (::stat(path.c_str(), &info) != 0)
        throw SongFileError("cannot open '" + path + "': " + std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        throw SongFileError("'" + path + "' is a directory, not a song file");
    if (!S_ISREG(info.st_mode))
        throw SongFileError("'" + path + "' is not a regular file");

    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw SongFileError("cannot open '" + path + "': " + std::strerror(errno));
    SongFile file;
    file.path = path;
    file.trackerName = trackerNameOf(std::filesystem::path(path).filename().string());
    // The tracker reads no further than this; neither do the tools.
    const auto size = static_cast<size_t>(std::min<off_t>(info.st_size, off_t(kLoadedFileReadLimit)));
    file.bytes.resize(size);
    in.read(reinterpret_cast<char*>(file.bytes.data()), std::streamsize(size));
    // Only bad() counts as an error. Reaching end of file early sets eof and fail, not bad.
    if (in.bad())
        throw SongFileError("cannot read '" + path + "': " + std::strerror(errno));
    // gcount trims the buffer to the bytes actually read, in case the file shrank after stat.
    file.bytes.resize(size_t(in.gcount()));
    // The tracker name is passed along with the bytes because the loader looks at the name too.
    file.kind = recogniseFile(file.trackerName.c_str(), file.bytes);
    return file;
}

std::string refusalText(const SongImport& import) {
    // Version refusals add the file's version and the version the tracker reads. RAD versions are
    // shown in hex and SAdT versions in decimal.
    switch (import.refusal) {
        case SongRefusal::none:
            return {};
        case SongRefusal::unknownRadVersion:
            return std::string(refusalMessage(import.refusal)) + " (a RAD song of version " + hex(import.version) +
                   "; the tracker reads version " + hex(kRadVersion) + ")";
        case SongRefusal::unknownSadtVersion:
            return std::string(refusalMessage(import.refusal)) + " (a SAdT song of version " +
                   std::to_string(import.version) + "; the tracker reads version " + std::to_string(kSadtVersion) + ")";
        case SongRefusal::unknownModuleVersion:
            return "a Vorbix module of version " + hex(import.version) + ", which the tracker does not load";
        case SongRefusal::instrumentFile:
            return "not a song: the tracker would load it as an instrument file";
    }
    // Reached only for a refusal value outside the cases above.
    return {};
}

std::string endedEarlyNote(const SongFile& file, const SongImport& import) {
    if (!import.endedEarly)
        return {};
    return "'" + file.path +
           "' ends before the song does; like the tracker, what it holds is taken and the rest stays empty";
}

std::string sourceFormatName(const SongImport& import) {
    switch (import.kind) {
        case LoadedFileKind::module:
            // Whether the module is packed or plain is read from its version number alone.
            return import.version == kPackedModuleVersion ? "Vorbix module, packed" : "Vorbix module, plain";
        case LoadedFileKind::radSong:
            return "RAD song (version " + hex(import.version) + "), imported";
        case LoadedFileKind::sadtSong:
            return "SAdT song (version " + std::to_string(import.version) + "), imported";
        case LoadedFileKind::hscSong:
            return "HSC song, imported";
        case LoadedFileKind::unknownModule:
            return "Vorbix module of an unknown version";
        case LoadedFileKind::instrumentFile:
            return "instrument file";
    }
    return {};
}

}  // namespace vx
