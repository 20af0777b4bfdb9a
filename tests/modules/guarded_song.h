#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "song/song.h"

namespace vx::test {

// A song whose 64 patterns sit between two guard zones, so a test sees any
// write that strays outside them, with or without a sanitizer.
class GuardedSong {
  public:
    static constexpr size_t kGuardBytes = 4096;
    static constexpr uint8_t kGuardFill = 0xA5;

    GuardedSong() : memory_(kGuardBytes * 2 + kPatternCount * kPatternBytes, kGuardFill) {
        std::fill(patternStart(), patternStart() + kPatternCount * kPatternBytes, uint8_t(0));
        for (int p = 0; p < kPatternCount; ++p)
            song.patterns[size_t(p)] = patternStart() + size_t(p) * kPatternBytes;
        song.songLength = 1;
        resetInstruments(song);
    }
    GuardedSong(const GuardedSong&) = delete;
    GuardedSong& operator=(const GuardedSong&) = delete;

    bool guardsIntact() const {
        const auto isGuard = [](uint8_t b) { return b == kGuardFill; };
        return std::all_of(memory_.begin(), memory_.begin() + kGuardBytes, isGuard) &&
               std::all_of(memory_.end() - kGuardBytes, memory_.end(), isGuard);
    }

    Song song{};

  private:
    uint8_t* patternStart() { return memory_.data() + kGuardBytes; }
    std::vector<uint8_t> memory_;
};

}  // namespace vx::test
