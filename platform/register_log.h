#pragma once
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// A timed list of what a program did to the OPL2: register writes and status reads, each
// at an absolute sample position (49 716 Hz). Text form, one event a line, numbers in
// decimal for samples and two-digit lowercase hex for registers and values:
//
//   0 01 20          write 20h to register 01h before sample 0 is generated
//   2000 b0 32       write 32h to register B0h before sample 2000
//   100 status       a read of the status register before sample 100
//   end 149148       the log lasts 149 148 samples (always the last line)
//
// Events are in non-decreasing sample order. Blank lines and lines starting with '#'
// are skipped when reading.
struct RegisterEvent {
    enum class Kind : uint8_t { Write, StatusRead };
    uint64_t sample = 0;
    Kind kind = Kind::Write;
    uint8_t reg = 0;
    uint8_t value = 0;

    static RegisterEvent write(uint64_t sample, uint8_t reg, uint8_t value) {
        return {sample, Kind::Write, reg, value};
    }
    static RegisterEvent statusRead(uint64_t sample) { return {sample, Kind::StatusRead, 0, 0}; }
    bool operator==(const RegisterEvent&) const = default;
};

struct RegisterLog {
    std::vector<RegisterEvent> events;
    uint64_t endSample = 0;  // total length in samples
    bool operator==(const RegisterLog&) const = default;
};

// Thrown for malformed text; what() names the line.
class RegisterLogError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

RegisterLog parseRegisterLog(std::string_view text);
RegisterLog parseRegisterLog(std::istream& in);
RegisterLog readRegisterLog(const std::string& path);  // also throws for unreadable files
void writeRegisterLog(std::ostream& out, const RegisterLog& log);
void writeRegisterLog(const std::string& path, const RegisterLog& log);

}  // namespace vx
