/*
 * Checks chip register logs and rendered lengths against the limits of the output formats, and
 * trims logs to a chosen length. Lengths are sample counts at kOplSampleRate, and durationText
 * formats them as h:mm:ss.t for messages. checkDeclaredLength refuses a gap of more than
 * kLongestDeclaredSilence between writes or after the last write. withLength cuts a log to a given
 * end. checkFitsVgm and checkFitsWav refuse lengths that VGM or WAV cannot hold. Every refusal
 * throws LengthError with a message for the user.
 */
#include "tools/log_length.h"

#include <cstdio>
#include <limits>

#include "platform/opl2_device.h"

namespace vx::tools {

namespace {

// VGM files count samples at this fixed rate.
constexpr uint64_t kVgmSampleRate = 44100;
// The largest data size that still leaves room under 32 bits for the RIFF header and chunk sizes.
constexpr uint64_t kLongestWavDataBytes = std::numeric_limits<uint32_t>::max() - 64;  // header and chunk sizes fit
constexpr uint64_t kBytesPerSample = 2;

std::string at(uint64_t sample) {
    return "sample " + std::to_string(sample) + " (" + durationText(sample) + ")";
}

}  // namespace

std::string durationText(uint64_t samples) {
    // Keeps samples * 10 from overflowing.
    if (samples > std::numeric_limits<uint64_t>::max() / 10)
        return "longer than a million years";
    // Both divisions truncate. For example, 3032676 samples (61 × 49716) give 610 tenths and
    // "0:01:01.0".
    const uint64_t tenths = samples * 10 / kOplSampleRate;
    const uint64_t seconds = tenths / 10;
    char text[64];
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu.%llu", static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds / 60 % 60), static_cast<unsigned long long>(seconds % 60),
                  static_cast<unsigned long long>(tenths % 10));
    return text;
}

void checkDeclaredLength(const RegisterLog& log, const std::string& what) {
    // previous starts at 0, so the first write's gap is measured from sample 0.
    uint64_t previous = 0;
    for (const RegisterEvent& event : log.events) {
        if (event.sample - previous > kLongestDeclaredSilence)
            throw LengthError(what + ": a write at " + at(event.sample) +
                              " follows more than an hour of silence (the one before is at " + at(previous) +
                              "); give --seconds to choose a length");
        previous = event.sample;
    }
    // The first test keeps the subtraction from wrapping when the end lies before the last write.
    if (log.endSample > previous && log.endSample - previous > kLongestDeclaredSilence)
        throw LengthError(what + ": the declared length of " + std::to_string(log.endSample) + " samples (" +
                          durationText(log.endSample) + ") lies more than an hour beyond the last write, at " +
                          at(previous) + "; give --seconds to choose a length");
}

RegisterLog withLength(RegisterLog log, uint64_t samples) {
    // Writes at or beyond the new end are dropped. A longer length only moves the end.
    std::erase_if(log.events, [samples](const RegisterEvent& e) { return e.sample >= samples; });
    log.endSample = samples;
    return log;
}

void checkFitsVgm(const RegisterLog& log) {
    // VGM counts samples at 44 100 Hz in 32 bits; compare without multiplying.
    const uint64_t longest = uint64_t{std::numeric_limits<uint32_t>::max()} / kVgmSampleRate * kOplSampleRate;
    if (log.endSample > longest)
        throw LengthError("a length of " + durationText(log.endSample) + " does not fit a VGM file (at most " +
                          durationText(longest) + ")");
}

void checkFitsWav(uint64_t samples, uint32_t rate) {
    // (4294967295 − 64) / 2 = 2147483615 samples at the output rate.
    const uint64_t longest = kLongestWavDataBytes / kBytesPerSample;  // at the output rate
    // The samples at the output rate, without overflow: both factors are far below 2^32.
    const uint64_t chipLongest = longest / rate * kOplSampleRate;
    if (samples > chipLongest)
        throw LengthError("a length of " + durationText(samples) + " does not fit a WAV file (at most " +
                          durationText(chipLongest) + " at " + std::to_string(rate) + " Hz); write .flac instead");
}

}  // namespace vx::tools
