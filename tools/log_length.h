#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/opl2_device.h"
#include "platform/register_log.h"

namespace vx::tools {

// A length the tool will not write; what() names it.
class LengthError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The longest silence a register log or VGM file may declare on its own,
// before its first write, between two writes or after its last one: a
// damaged length or time stamp must not write audio until the disk is full.
// A length given with --seconds overrides what the file declares.
constexpr uint64_t kLongestDeclaredSilence = uint64_t{3600} * kOplSampleRate;

// Throws LengthError naming the silence when the log holds one longer than
// kLongestDeclaredSilence. `what` names the input in the message.
void checkDeclaredLength(const RegisterLog& log, const std::string& what);

// The log cut or lengthened (with silence) to exactly `samples`.
RegisterLog withLength(RegisterLog log, uint64_t samples);

// Throws LengthError when a VGM file cannot hold the log's length (its
// sample counts are 32-bit at 44 100 Hz), or a 16-bit mono WAV file the
// given number of samples (a WAV holds at most 4 GiB of data).
void checkFitsVgm(const RegisterLog& log);
void checkFitsWav(uint64_t samples, uint32_t rate);

// "1:02:03.4" for a sample count at the chip's rate.
std::string durationText(uint64_t samples);

}  // namespace vx::tools
