// vxm convert IN... (-o OUT.vxm | -d DIR) [--packed] [--force]: writes every song
// the tracker loads as a Vorbix module, converted by the tracker's own import code.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/module_format.h"
#include "files/song_import.h"
#include "platform/dos_names.h"
#include "tools/core/song_file.h"
#include "tools/vxm_verbs.h"

namespace vx::tools {

namespace {

namespace fs = std::filesystem;

// Printed on stdout for --help, and on stderr after a usage error.
constexpr const char* kUsage =
    "usage: vxm convert IN... (-o OUT.vxm | -d DIR) [--packed] [--force]\n"
    "\n"
    "Writes each IN, a song the tracker loads (a Vorbix module, a RAD song of\n"
    "version 10h, a SAdT song of version 9 or a HSC song), as a Vorbix module,\n"
    "converted exactly as the tracker converts it when loading it.\n"
    "  -o OUT.vxm  the module to write (one IN only)\n"
    "  -d DIR      write each module into DIR under the song's own name with the\n"
    "              extension .vxm; a name that is a DOS name (8.3) becomes its\n"
    "              lower-case form (ROCKY.HSC -> rocky.vxm), so the tracker lists it\n"
    "              under the same name\n"
    "  --packed    write packed modules where the song allows it; a song with an effect\n"
    "              parameter of 80h or more is written plain, and that is said\n"
    "  --force     replace modules that exist already (never done without it)\n"
    "\n"
    "A song the tracker refuses is reported with the tracker's reason and the others\n"
    "are still converted. Exit status: 0 when every IN was converted, 1 when any was\n"
    "not, 2 for a usage error.\n";

// Kept apart from other errors: only this one earns exit status 2 and the usage text.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Options {
    std::vector<std::string> inputs;
    // After parseOptions succeeds, exactly one of output and directory is set.
    std::optional<std::string> output;
    std::optional<std::string> directory;
    bool packed = false;
    bool force = false;
};

// Options may appear anywhere among the inputs. A later -o or -d replaces an earlier one.
Options parseOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o" || arg == "-d") {
            // The value is always the next argument, even one that begins with '-'.
            if (i + 1 == args.size())
                throw UsageError(arg + " needs a value");
            (arg == "-o" ? options.output : options.directory) = args[++i];
        } else if (arg == "--packed") {
            options.packed = true;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option '" + arg + "'");
        } else {
            // A lone "-" reaches this branch and counts as an input name.
            options.inputs.push_back(arg);
        }
    }
    if (options.inputs.empty())
        throw UsageError("expected at least one IN");
    // Equal answers mean both were given or neither was.
    if (options.output.has_value() == options.directory.has_value())
        throw UsageError("give either -o OUT.vxm or -d DIR");
    if (options.output && options.inputs.size() != 1)
        throw UsageError("-o takes one IN; use -d DIR for several");
    std::error_code ignored;
    // An error while checking counts as "not a directory", so a folder that cannot be inspected is
    // refused.
    if (options.directory && !fs::is_directory(*options.directory, ignored))
        throw UsageError("'" + *options.directory + "' is not a directory");
    return options;
}

// The module's file name for a song written into a folder.
std::string moduleNameFor(const std::string& inputPath) {
    // Only the last path component counts. For example, "songs/ROCKY.HSC" gives the name
    // "ROCKY.HSC" and the stem "ROCKY".
    const std::string name = fs::path(inputPath).filename().string();
    const std::string stem = fs::path(name).stem().string();
    // Only a name that passes fitsShortName is lower-cased. Any other name keeps its case, so
    // "Tune.old.rad" becomes "Tune.old.vxm".
    if (fitsShortName(name))
        return toLowerAscii(stem) + ".vxm";
    // When the stem is empty, the whole name is used instead.
    return (stem.empty() ? name : stem) + ".vxm";
}

// Writes the bytes beside `target` first and gives them its name only when
// complete; without `replace` an existing file of that name stays as it is
// (even one that appears meanwhile).
void writeModuleFile(const fs::path& target, const std::vector<uint8_t>& bytes, bool replace) {
    std::string hiddenName(1, '.');
    // For example, rocky.vxm written by process 123 gets ".rocky.vxm.123.tmp". The file sits in
    // the target's own folder, so rename and link stay within one file system.
    hiddenName += target.filename().string() + "." + std::to_string(::getpid()) + ".tmp";
    const fs::path temporary = target.parent_path() / hiddenName;
    // O_EXCL refuses a temporary that already exists, so a leftover file of that name is never
    // written into.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        throw std::runtime_error("cannot write '" + target.string() + "': " + std::strerror(errno));
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A write interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // errno is saved first because close and unlink can change it.
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            throw std::runtime_error("cannot write '" + target.string() + "': " + std::strerror(error));
        }
        written += size_t(n);
    }
    // Close is checked because it can report a deferred write error.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::runtime_error("cannot write '" + target.string() + "': " + std::strerror(error));
    }
    const int linked =
        replace ? ::rename(temporary.c_str(), target.c_str()) : ::link(temporary.c_str(), target.c_str());
    // errno is saved before unlink can change it.
    const int error = errno;
    // After a link, the temporary is a second name for the module and is removed. After a
    // successful rename it no longer exists. After any failure it is removed.
    if (!replace || linked != 0)
        ::unlink(temporary.c_str());
    if (linked != 0) {
        if (error == EEXIST)
            throw std::runtime_error("'" + target.string() + "' exists already (give --force to replace it)");
        throw std::runtime_error("cannot write '" + target.string() + "': " + std::strerror(error));
    }
}

// Converts one song; returns false (after saying why) when it was not written.
bool convertOne(const std::string& input, const fs::path& target, const Options& options) {
    try {
        // symlink_status makes even a dangling symlink count as existing. This early check avoids
        // converting a song whose module would be refused anyway.
        if (!options.force && fs::exists(fs::symlink_status(target)))
            throw std::runtime_error("'" + target.string() + "' exists already (give --force to replace it)");
        const SongFile file = readSongFile(input);
        Song song{};
        PatternMemory patterns;
        patterns.attachTo(song);
        // Pattern storage and default instruments are in place before the import fills the song.
        // patterns lives in this scope until the module is written.
        resetInstruments(song);
        const SongImport imported = importSong(file.kind, file.bytes, song);
        if (!imported.imported())
            throw std::runtime_error(refusalText(imported));
        // A packed request can still yield a plain image. In that case image.packedRefused is set.
        const ModuleImage image = writeModule(song, options.packed ? ModuleVariant::packed : ModuleVariant::plain);
        writeModuleFile(target, image.bytes, options.force);
        // The printed kind comes from the image's version, so a refused packing shows as "plain".
        std::printf("%s -> %s (%s; %s module, %zu bytes)\n", input.c_str(), target.c_str(),
                    sourceFormatName(imported).c_str(), image.version == kPackedModuleVersion ? "packed" : "plain",
                    image.bytes.size());
        const std::string note = endedEarlyNote(file, imported);
        if (!note.empty())
            std::printf("  note: %s\n", note.c_str());
        if (image.packedRefused)
            std::printf("  written plain: an effect parameter of 80h or more cannot be packed\n");
        return true;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "vxm convert: %s: out of memory\n", input.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vxm convert: %s: %s\n", input.c_str(), e.what());
    }
    return false;
}

}  // namespace

int runConvert(const std::vector<std::string>& args) {
    // --help anywhere wins, even next to bad arguments.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    Options options;
    try {
        options = parseOptions(args);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "vxm convert: %s\n\n%s", e.what(), kUsage);
        return 2;
    }

    bool allConverted = true;
    // Catches two inputs that map to one module, such as a/ROCKY.HSC and b/ROCKY.HSC both becoming
    // DIR/rocky.vxm. A target stays taken even when its conversion failed.
    std::map<fs::path, std::string> written;  // target -> the input it came from
    for (const std::string& input : options.inputs) {
        const fs::path target =
            options.output ? fs::path(*options.output) : fs::path(*options.directory) / moduleNameFor(input);
        // Lexical normalising makes "out/./x.vxm" and "out/x.vxm" match, but it does not follow
        // symlinks.
        const auto [earlier, fresh] = written.emplace(target.lexically_normal(), input);
        if (!fresh) {
            std::fprintf(stderr, "vxm convert: %s: would write '%s' again, which '%s' was written to\n", input.c_str(),
                         target.c_str(), earlier->second.c_str());
            allConverted = false;
            continue;
        }
        // convertOne comes first, so every input is still tried after a failure.
        allConverted = convertOne(input, target, options) && allConverted;
    }
    return allConverted ? 0 : 1;
}

}  // namespace vx::tools
