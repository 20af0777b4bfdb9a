#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

#include "files/hsc_format.h"
#include "song/song.h"

namespace vx::test {

// A HSC song image built byte by byte: 128 instrument records, the order
// list (all FFh, no song) and `patterns` empty patterns.
class HscImage {
  public:
    explicit HscImage(int patterns = 1)
        : bytes_(hsc_layout::kPatternsOffset + size_t(patterns) * hsc_layout::kPatternRecordBytes, 0) {
        std::fill(bytes_.begin() + hsc_layout::kOrderListOffset, bytes_.begin() + hsc_layout::kPatternsOffset,
                  uint8_t(0xFF));
    }

    HscImage& order(const std::vector<uint8_t>& entries) {
        size_t i = hsc_layout::kOrderListOffset;
        for (uint8_t e : entries)
            bytes_[i++] = e;
        return *this;
    }
    HscImage& cell(int pattern, int row, int channel, uint8_t note, uint8_t command) {
        const size_t at = hsc_layout::kPatternsOffset + size_t(pattern) * hsc_layout::kPatternRecordBytes +
                          size_t(row * kTrackCount + channel) * 2;
        bytes_.at(at) = note;
        bytes_.at(at + 1) = command;
        return *this;
    }
    HscImage& instrumentRecord(int record, const std::vector<uint8_t>& registers) {
        std::copy(registers.begin(), registers.end(),
                  bytes_.begin() + long(record) * long(hsc_layout::kInstrumentRecordBytes));
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

// A song of its own with pattern memory, emptied as a new song is.
struct HscSong {
    HscSong() {
        memory.attachTo(song);
        clearSongData(song);
        resetInstruments(song);
    }
    PatternMemory memory;
    Song song{};
};

inline std::vector<uint8_t> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vx::test

namespace vx {

// Events compare with a readable failure message.
inline std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << "{note " << int(e.note) << ", octave " << int(e.octave) << ", instrument " << int(e.instrument)
               << ", command " << int(e.command) << ", parameter " << int(e.parameter) << "}";
}

}  // namespace vx
