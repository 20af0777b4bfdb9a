#pragma once
// Every byte of a song that undo can change, in one vector, so two states of a
// song compare with one EXPECT_EQ.
#include <cstdint>
#include <vector>

#include "song/song.h"

namespace vx::test {

inline std::vector<uint8_t> songImage(const Song& song) {
    std::vector<uint8_t> image;
    auto add = [&](const void* p, size_t n) {
        image.insert(image.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    add(song.name, sizeof song.name);
    add(song.author, sizeof song.author);
    add(song.instruments, sizeof song.instruments);
    add(&song.songLength, 1);
    add(song.orderTable, sizeof song.orderTable);
    for (uint8_t* pattern : song.patterns)
        add(pattern, kPatternBytes);
    return image;
}

}  // namespace vx::test
