// vxm render INPUT OUTPUT [--rate 44100|48000]: plays a register log or VGM through the
// emulated YM3812 and writes audio, or converts between log and VGM.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/opl2/opl2.h"
#include "platform/opl2/register_log_player.h"
#include "platform/register_log.h"
#include "platform/vgm.h"
#include "tools/audio_output.h"
#include "tools/render_progress.h"
#include "tools/vxm_verbs.h"

namespace vx::tools {

namespace {

constexpr const char* kUsage =
    "usage: vxm render INPUT OUTPUT [--rate 44100|48000]\n"
    "\n"
    "Plays INPUT through the emulated YM3812 and writes OUTPUT.\n"
    "  INPUT   a register log (.log) or a VGM file with YM3812 writes (.vgm)\n"
    "  OUTPUT  .wav or .flac: mono 16-bit audio, at the chip's 49716 Hz unless --rate;\n"
    "          .log or .vgm: the input's register writes in that format\n"
    "  --rate  resample the audio to 44100 or 48000 Hz (best-quality sinc)\n";

std::string extensionOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

struct Options {
    std::string input;
    std::string output;
    uint32_t rate = kOplSampleRate;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Options parseOptions(const std::vector<std::string>& args) {
    Options options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--rate") {
            if (i + 1 == args.size()) throw UsageError("--rate needs a value");
            const std::string& value = args[++i];
            if (value == "44100") options.rate = 44100;
            else if (value == "48000") options.rate = 48000;
            else if (value == "49716") options.rate = kOplSampleRate;
            else throw UsageError("--rate must be 44100 or 48000, not '" + value + "'");
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            throw UsageError("unknown option '" + args[i] + "'");
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) throw UsageError("expected INPUT and OUTPUT");
    options.input = positional[0];
    options.output = positional[1];
    return options;
}

RegisterLog loadInput(const std::string& path) {
    const std::string ext = extensionOf(path);
    if (ext == "log") return readRegisterLog(path);
    if (ext == "vgm") return readVgm(path);
    if (ext == "vgz") throw UsageError("compressed VGM (.vgz) is not supported: gunzip it to .vgm first");
    throw UsageError("cannot tell the input's type from '" + path + "' (want .log or .vgm)");
}

void renderAudio(const RegisterLog& log, const Options& options, AudioFormat format) {
    Opl2 chip;
    RegisterLogPlayer player(log, chip);
    AudioFileWriter writer(options.output, format, options.rate);
    std::unique_ptr<Resampler> resampler;
    if (options.rate != kOplSampleRate) resampler = std::make_unique<Resampler>(kOplSampleRate, options.rate);
    RenderProgress progress(log.endSample);

    std::vector<int16_t> chunk(8192);
    for (;;) {
        const size_t n = player.render(chunk.data(), chunk.size());
        const bool last = player.finished();
        if (resampler) {
            const auto& converted = resampler->process(chunk.data(), n, last);
            writer.write(converted.data(), converted.size());
        } else {
            writer.write(chunk.data(), n);
        }
        progress.update(player.position());
        if (last) break;
    }
    writer.close();
    progress.finish();
}

}  // namespace

int runRender(const std::vector<std::string>& args) {
    if (std::find(args.begin(), args.end(), "--help") != args.end() ||
        std::find(args.begin(), args.end(), "-h") != args.end()) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        const Options options = parseOptions(args);
        const std::string outExt = extensionOf(options.output);
        const bool audio = outExt == "wav" || outExt == "flac";
        if (!audio && outExt != "log" && outExt != "vgm")
            throw UsageError("cannot tell the output's type from '" + options.output +
                             "' (want .wav, .flac, .log or .vgm)");
        if (!audio && options.rate != kOplSampleRate)
            throw UsageError("--rate applies only to .wav and .flac output");

        const RegisterLog log = loadInput(options.input);
        if (outExt == "log") writeRegisterLog(options.output, log);
        else if (outExt == "vgm") writeVgm(options.output, log);
        else renderAudio(log, options, outExt == "wav" ? AudioFormat::Wav : AudioFormat::Flac);
        return 0;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "vxm render: %s\n\n%s", e.what(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vxm render: %s\n", e.what());
        return 1;
    }
}

}  // namespace vx::tools
