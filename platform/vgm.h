#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/register_log.h"

namespace vx {

// VGM files carrying YM3812 writes. VGM time runs at 44 100 Hz; the register log runs at
// the chip's 49 716 Hz, and conversion rounds each event to the nearest chip sample.
class VgmError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

constexpr uint32_t kVgmSampleRate = 44100;
constexpr uint32_t kYm3812Clock = 3579545;

// Reads YM3812 writes (command 5Ah) and waits (61h, 62h, 63h, 7xh) up to the end (66h);
// data blocks (67h) and other chips' commands are skipped. Throws VgmError when the data
// is no VGM, is cut short or has an unknown command. The log ends at the header's total
// sample count, or at the last wait if that is longer.
RegisterLog parseVgm(const std::vector<uint8_t>& bytes);
RegisterLog readVgm(const std::string& path);

// VGM 1.51 with the YM3812 at 3 579 545 Hz (header offset 50h). Status reads are dropped.
std::vector<uint8_t> encodeVgm(const RegisterLog& log);
void writeVgm(const std::string& path, const RegisterLog& log);

}  // namespace vx
