#include <gtest/gtest.h>

#include "platform/png_writer.h"
#include "support/golden_png.h"

namespace vx::test {
namespace {

Frame sampleFrame(int width, int height, int colours) {
    Frame frame{width, height, {}};
    uint32_t seed = 12345;
    for (int i = 0; i < width * height; ++i) {
        // Runs and repeats, so the compressor's matches are exercised too.
        if (i % 7 != 0)
            seed = seed * 1103515245u + 12345u;
        frame.pixels.push_back(0xFF000000u | (((seed >> 16) % uint32_t(colours)) * 0x0A1B2Cu & 0xFFFFFF));
    }
    return frame;
}

// What the golden tests rest on: a picture read back is the picture written,
// both from our own compressed files and from the platform's stored ones.
TEST(GoldenPng, ReadsBackWhatWasWritten) {
    struct Case {
        const char* name;
        Frame frame;
        bool compressed;
    } cases[] = {
        {"SixteenColoursOddWidth", sampleFrame(37, 11, 16), true},
        {"ManyColours", sampleFrame(64, 20, 200), true},
        {"OnePixel", sampleFrame(1, 1, 1), true},
        {"StoredRgb", sampleFrame(50, 9, 40), false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> png = c.compressed ? encodeGoldenPng(c.frame) : encodePng(c.frame);
        Frame back;
        std::string error;
        ASSERT_TRUE(decodePng(png, back, error)) << c.name << ": " << error;
        EXPECT_EQ(back.width, c.frame.width) << c.name;
        EXPECT_EQ(back.height, c.frame.height) << c.name;
        EXPECT_TRUE(back.pixels == c.frame.pixels) << c.name;
    }
}

TEST(GoldenPng, RefusesDamagedFiles) {
    std::vector<uint8_t> png = encodeGoldenPng(sampleFrame(16, 16, 4));
    Frame back;
    std::string error;
    std::vector<uint8_t> flipped = png;
    flipped[flipped.size() / 2] ^= 0x40;
    EXPECT_FALSE(decodePng(flipped, back, error));
    EXPECT_FALSE(decodePng({png.begin(), png.begin() + 40}, back, error));
}

}  // namespace
}  // namespace vx::test
