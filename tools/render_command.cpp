// vxm render INPUT OUTPUT [options]: plays a song the tracker loads, a register log or
// a VGM through the emulated YM3812 and writes audio, a register log or a VGM.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "platform/opl2/opl2.h"
#include "platform/opl2/register_log_player.h"
#include "platform/register_log.h"
#include "platform/vgm.h"
#include "tools/audio_output.h"
#include "tools/core/song_file.h"
#include "tools/core/song_render.h"
#include "tools/log_length.h"
#include "tools/render_progress.h"
#include "tools/vxm_verbs.h"

namespace vx::tools {

namespace {

// Printed to stdout for --help or -h, and after the message of any UsageError on stderr. The
// parser also accepts --rate 49716, the chip's own rate, which means no resampling.
constexpr const char* kUsage =
    "usage: vxm render INPUT OUTPUT [--rate 44100|48000] [--seconds N | --loops N] [--fade S]\n"
    "\n"
    "Plays INPUT through the emulated YM3812 and writes OUTPUT.\n"
    "  INPUT      a song the tracker loads: a Vorbix module (.vxm, plain or packed), a\n"
    "             RAD song (version 10h), a SAdT song (.sa2, version 9) or a HSC song\n"
    "             (.hsc), known as the tracker knows them (the name, then the contents);\n"
    "             or a register log (.log) or a VGM file with YM3812 writes (.vgm)\n"
    "  OUTPUT     .wav or .flac: mono 16-bit audio, at the chip's 49716 Hz unless --rate;\n"
    "             .log or .vgm: every register write, in that format\n"
    "  --rate     resample the audio to 44100 or 48000 Hz (best-quality sinc)\n"
    "\n"
    "A song plays as the tracker plays it right after loading it: imported by the\n"
    "tracker's own code, song mode from order position 0, the imported speed and\n"
    "play rate in force, through the tracker's own replay code. Its length:\n"
    "  (default)  one pass through the song. A pass ends where play comes back to a\n"
    "             row of the pattern table it has already played, because the song\n"
    "             wrapped at its end or a jump led back; that row is not played again.\n"
    "  --loops N  N passes (N from 1 to 100; songs only)\n"
    "  --seconds N  exactly N seconds, however the input runs (any input)\n"
    "  --fade S   fade the audio out over its last S seconds (any input, audio outputs)\n"
    "\n"
    "A register log or VGM file lasts as long as it declares, unless --seconds says\n"
    "otherwise; one that declares more than an hour of silence (a damaged length or\n"
    "time stamp) is refused.\n";

// Returns the lowercased text after the last dot, or "" when there is no dot or it lies in a
// directory name: "Out/Song.WAV" gives "wav", "v1.2/song" and "song." give "".
std::string extensionOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// rate stays at the chip's rate unless --rate picks another, and only then is audio resampled;
// fadeSeconds of 0 means no fade; in length, seconds above 0 means --seconds was given.
struct Options {
    std::string input;
    std::string output;
    uint32_t rate = kOplSampleRate;
    RenderLength length;
    double fadeSeconds = 0;
};

// Errors in the command line itself; runRender prints the usage text after these and exits with 2,
// unlike other failures.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Options may come before, between or after the two paths, and a repeated option overrides the
// earlier one; a value is always the next argument, even one starting with '-'.
Options parseOptions(const std::vector<std::string>& args) {
    Options options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--rate") {
            if (i + 1 == args.size())
                throw UsageError("--rate needs a value");
            const std::string& value = args[++i];
            if (value == "44100")
                options.rate = 44100;
            else if (value == "48000")
                options.rate = 48000;
            else if (value == "49716")
                options.rate = kOplSampleRate;
            else
                throw UsageError("--rate must be 44100 or 48000, not '" + value + "'");
        } else if (args[i] == "--seconds" || args[i] == "--loops" || args[i] == "--fade") {
            if (i + 1 == args.size())
                throw UsageError(args[i] + " needs a value");
            const std::string& option = args[i];
            const std::string& value = args[++i];
            char* end = nullptr;
            // The whole value must parse, so "2s" is refused at 's'. !(number >= 0) refuses
            // negatives and NaN, for which every comparison is false; infinity passes and is
            // refused by each option's upper bound.
            const double number = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0' || !(number >= 0))
                throw UsageError(option + " takes a number, not '" + value + "'");
            if (option == "--seconds") {
                if (number <= 0 || number > 24 * 3600)
                    throw UsageError("--seconds must be above 0 and at most a day");
                options.length.seconds = number;
            } else if (option == "--loops") {
                // The range test comes first and || stops there, so int(number) only runs on
                // values from 1 to 100; the last test refuses fractions such as 2.5.
                if (number < 1 || number > 100 || number != int(number))
                    throw UsageError("--loops must be a whole number from 1 to 100");
                options.length.passes = int(number);
            } else {
                // A fade longer than the output is allowed; writeAudio caps it at the whole
                // length.
                if (number > 24 * 3600)
                    throw UsageError("--fade must be at most a day");
                options.fadeSeconds = number;
            }
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            throw UsageError("unknown option '" + args[i] + "'");
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2)
        throw UsageError("expected INPUT and OUTPUT");
    options.input = positional[0];
    options.output = positional[1];
    return options;
}

// Register logs and VGM files are known by their extension; every other
// input is taken as a song, as the tracker would take it.
bool isRegisterInput(const std::string& path) {
    const std::string ext = extensionOf(path);
    // vgz is listed so that loadRegisterInput can refuse it with a gunzip hint rather than the
    // input being tried as a song.
    return ext == "log" || ext == "vgm" || ext == "vgz";
}

// Only called for inputs isRegisterInput accepts, so everything that is neither .vgz nor .log goes
// to the VGM reader.
RegisterLog loadRegisterInput(const std::string& path) {
    const std::string ext = extensionOf(path);
    if (ext == "vgz")
        throw UsageError("compressed VGM (.vgz) is not supported: gunzip it to .vgm first");
    return ext == "log" ? readRegisterLog(path) : readVgm(path);
}

// Rounds to the nearest sample at the chip's rate: 2.5 seconds gives 2.5 * 49716 = 124290.
uint64_t samplesOf(double seconds) {
    return static_cast<uint64_t>(seconds * kOplSampleRate + 0.5);
}

// Writes what a source renders (a function that fills up to n samples and
// returns how many, 0 at the end), fading out over the last samples when asked.
template <typename Source>
void writeAudio(Source&& source, uint64_t totalSamples, const Options& options, AudioFormat format) {
    // Sources render at the chip's rate; the writer gets output-rate samples, through the
    // resampler when the two rates differ.
    AudioFileWriter writer(options.output, format, options.rate);
    std::unique_ptr<Resampler> resampler;
    if (options.rate != kOplSampleRate)
        resampler = std::make_unique<Resampler>(kOplSampleRate, options.rate);
    RenderProgress progress(totalSamples);
    // The fade is cut to the whole output when longer than it: a 2 s fade (99432 samples) over 1 s
    // of audio (49716) fades from the first sample, with fadeStart 0.
    const uint64_t fadeSamples =
        std::min<uint64_t>(totalSamples, static_cast<uint64_t>(options.fadeSeconds * kOplSampleRate));
    const uint64_t fadeStart = totalSamples - fadeSamples;

    std::vector<int16_t> chunk(8192);
    uint64_t position = 0;
    for (;;) {
        const size_t n = source(chunk.data(), chunk.size());
        // Gain falls linearly from 1 at fadeStart to 1/fadeSamples at the last sample: with
        // fadeSamples 4 and totalSamples 10, samples 6 to 9 get 1, 0.75, 0.5 and 0.25.
        for (size_t i = 0; i < n && fadeSamples; ++i) {
            const uint64_t at = position + i;
            if (at >= fadeStart) {
                const double gain = double(totalSamples - at) / double(fadeSamples);
                chunk[i] = static_cast<int16_t>(chunk[i] * gain);
            }
        }
        position += n;
        // Only a call that returns 0 ends the loop, and that empty call still goes through the
        // resampler with last set before the loop breaks.
        const bool last = n == 0;
        if (resampler) {
            const auto& converted = resampler->process(chunk.data(), n, last);
            writer.write(converted.data(), converted.size());
        } else {
            writer.write(chunk.data(), n);
        }
        progress.update(position);
        if (last)
            break;
    }
    writer.close();
    progress.finish();
}

// Plays the log on a fresh chip; its endSample sets the fade and the progress, and the source
// returns 0 once the player reports it is finished.
void renderAudio(const RegisterLog& log, const Options& options, AudioFormat format) {
    Opl2 chip;
    RegisterLogPlayer player(log, chip);
    writeAudio([&](int16_t* out, size_t n) { return player.finished() ? size_t{0} : player.render(out, n); },
               log.endSample, options, format);
}

void warnIfEndedEarly(const SongFile& file, const SongImport& imported) {
    const std::string note = endedEarlyNote(file, imported);
    if (!note.empty())
        std::fprintf(stderr, "vxm render: warning: %s\n", note.c_str());
}

void renderSong(const Options& options, const std::string& outExt) {
    const SongFile file = readSongFile(options.input);
    if (outExt == "wav" || outExt == "flac") {
        // The length first (on a silent chip, quickly), so the fade knows where to start.
        const uint64_t total = options.length.seconds > 0 ? samplesOf(options.length.seconds)
                                                          : measureSongSamples(file, options.length.passes);
        // Checked before writeAudio constructs the writer, so an oversized WAV is refused first;
        // FLAC output has no such check.
        if (outExt == "wav")
            checkFitsWav(total, options.rate);
        SongRenderer renderer(file, options.length);
        warnIfEndedEarly(file, renderer.imported());
        writeAudio([&](int16_t* out, size_t n) { return renderer.render(out, n); }, total, options,
                   outExt == "wav" ? AudioFormat::Wav : AudioFormat::Flac);
        return;
    }
    // For .log and .vgm output the song runs on a silent chip only to collect its register writes;
    // the samples rendered into scratch are discarded.
    SongRenderer renderer(file, options.length, ChipKind::Silent);
    warnIfEndedEarly(file, renderer.imported());
    std::vector<int16_t> scratch(1 << 14);
    // Rendering runs until render returns 0; only then is registerLog taken, so it covers the
    // whole song.
    while (renderer.render(scratch.data(), scratch.size()) > 0) {
    }
    const RegisterLog log = renderer.registerLog();
    if (outExt == "log") {
        writeRegisterLog(options.output, log);
    } else {
        // Only VGM output is checked for size; a register log is written at any length.
        checkFitsVgm(log);
        writeVgm(options.output, log);
    }
}

// Any --loops other than 1 is refused. --seconds cuts or pads the log with withLength and skips
// checkDeclaredLength, so a file declaring over an hour of silence still renders when a length is
// given.
void renderRegisterInput(const Options& options, const std::string& outExt) {
    if (options.length.passes != 1)
        throw UsageError("--loops applies to songs, not to register logs or VGM files");
    RegisterLog log = loadRegisterInput(options.input);
    if (options.length.seconds > 0)
        log = withLength(std::move(log), samplesOf(options.length.seconds));
    else
        checkDeclaredLength(log, options.input);
    if (outExt == "log") {
        writeRegisterLog(options.output, log);
    } else if (outExt == "vgm") {
        checkFitsVgm(log);
        writeVgm(options.output, log);
    } else {
        if (outExt == "wav")
            checkFitsWav(log.endSample, options.rate);
        renderAudio(log, options, outExt == "wav" ? AudioFormat::Wav : AudioFormat::Flac);
    }
}

}  // namespace

// --help or -h anywhere among the arguments prints usage and returns 0 before any parsing, even
// beside arguments that would be refused.
int runRender(const std::vector<std::string>& args) {
    if (std::find(args.begin(), args.end(), "--help") != args.end() ||
        std::find(args.begin(), args.end(), "-h") != args.end()) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        const Options options = parseOptions(args);
        // The output's type and the audio-only options are checked before the input is read, so
        // these mistakes fail without touching the input.
        const std::string outExt = extensionOf(options.output);
        const bool audio = outExt == "wav" || outExt == "flac";
        if (!audio && outExt != "log" && outExt != "vgm")
            throw UsageError("cannot tell the output's type from '" + options.output +
                             "' (want .wav, .flac, .log or .vgm)");
        if (!audio && options.rate != kOplSampleRate)
            throw UsageError("--rate applies only to .wav and .flac output");
        if (!audio && options.fadeSeconds > 0)
            throw UsageError("--fade applies only to .wav and .flac output");

        if (isRegisterInput(options.input))
            renderRegisterInput(options, outExt);
        else
            renderSong(options, outExt);
        return 0;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "vxm render: %s\n\n%s", e.what(), kUsage);
        return 2;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "vxm render: out of memory: the input needs more memory than there is\n");
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vxm render: %s\n", e.what());
        return 1;
    }
}

}  // namespace vx::tools
