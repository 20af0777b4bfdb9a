// The window's picture: whole-number enlargement with hard edges, one linear
// fit, and only the rows whose source changed rewritten.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/picture_scaler.h"

namespace vx {
namespace {

// Each source row one grey level, each column adds a little red, so every
// pixel names its row and column.
Frame numberedPicture(int width, int height) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.pixels[size_t(y) * size_t(width) + size_t(x)] =
                0xFF000000 | uint32_t(y & 0xFF) << 8 | uint32_t((y >> 8) & 0xFF) | uint32_t(x & 0xFF) << 16;
    return frame;
}

std::vector<uint32_t> scaleAll(PictureScaler& scaler, const Frame& source, int width, int height) {
    std::vector<uint32_t> target(size_t(width) * size_t(height), 0);
    scaler.setTarget(width, height);
    scaler.scale(source, target.data(), width, true);
    return target;
}

TEST(PictureScaler, WholeNumberTargetsRepeatEachPixelExactly) {
    const Frame source = numberedPicture(7, 5);
    PictureScaler scaler;
    const auto target = scaleAll(scaler, source, 21, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ(target[size_t(y) * 21 + size_t(x)], source.at(x / 3, y / 2)) << x << "," << y;
}

struct FitCase {
    const char* name;
    int sourceWidth, sourceHeight, targetWidth, targetHeight;
};

// The tracker and the intro at the window sizes a desktop starts with, and
// shrunk below the picture's size.
const FitCase kFitCases[] = {
    {"tracker_800x600", 720, 480, 800, 600},   {"tracker_960x720", 720, 480, 960, 720},
    {"intro_800x600", 320, 480, 800, 600},     {"intro_960x720", 320, 480, 960, 720},
    {"tracker_1280x960", 720, 480, 1280, 960}, {"tracker_shrunk", 720, 480, 400, 300},
};

class PictureFit : public ::testing::TestWithParam<FitCase> {};

Frame solidRows(int width, int height) {
    Frame frame = numberedPicture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.pixels[size_t(y) * size_t(width) + size_t(x)] =
                0xFF000000 | uint32_t(y & 0xFF) << 8 | uint32_t(y >> 8);
    return frame;
}

// Scan lines stay whole: every target row is exactly one source row, in
// order, and each source row gets its share of whole rows (one at least).
TEST_P(PictureFit, EveryRowIsOneWholeScanLine) {
    const FitCase& c = GetParam();
    const Frame source = solidRows(c.sourceWidth, c.sourceHeight);
    PictureScaler scaler;
    const auto target = scaleAll(scaler, source, c.targetWidth, c.targetHeight);
    std::vector<int> rowsOf(size_t(c.sourceHeight), 0);
    int previous = 0;
    for (int y = 0; y < c.targetHeight; ++y) {
        const uint32_t p = target[size_t(y) * size_t(c.targetWidth)];
        const int row = int((p >> 8) & 0xFF) | int(p & 0xFF) << 8;
        ASSERT_LT(row, c.sourceHeight);
        ASSERT_EQ(source.at(0, row), p) << "target row " << y << " is a blend";
        for (int x = 0; x < c.targetWidth; ++x)
            ASSERT_EQ(target[size_t(y) * size_t(c.targetWidth) + size_t(x)], p) << x << "," << y;
        ASSERT_GE(row, previous) << "rows out of order at " << y;
        ASSERT_LE(row, previous + std::max(1, (c.sourceHeight + c.targetHeight - 1) / c.targetHeight))
            << "rows skipped at " << y;
        previous = row;
        ++rowsOf[size_t(row)];
    }
    if (c.targetHeight >= c.sourceHeight) {
        const int share = c.targetHeight / c.sourceHeight;
        for (int r = 0; r < c.sourceHeight; ++r) {
            ASSERT_GE(rowsOf[size_t(r)], share) << "scan line " << r;
            ASSERT_LE(rowsOf[size_t(r)], share + 1) << "scan line " << r;
        }
    }
}

// Across, a target pixel is one source column or a blend of two neighbours,
// and no column is lost: each has a target pixel that is at least half its own.
TEST_P(PictureFit, EveryColumnIsOneSourceColumnOrABlendOfTwoNeighbours) {
    const FitCase& c = GetParam();
    // Red rises by 2 per column (0..254, then again): the blend of columns
    // x and x+1 lies strictly between their two values.
    Frame source;
    source.width = std::min(c.sourceWidth, 128);
    source.height = 2;
    source.pixels.resize(size_t(source.width) * 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < source.width; ++x)
            source.pixels[size_t(y * source.width + x)] = 0xFF000000 | uint32_t(2 * x) << 16;
    const int targetWidth = c.targetWidth * source.width / c.sourceWidth;
    PictureScaler scaler;
    const auto target = scaleAll(scaler, source, targetWidth, 2);
    std::vector<bool> mostlyShown(size_t(source.width), false);
    int previous = 0;
    for (int x = 0; x < targetWidth; ++x) {
        const int red = int((target[size_t(x)] >> 16) & 0xFF);
        ASSERT_GE(red, previous) << "columns out of order at " << x;
        ASSERT_LE(red, previous + 2 * std::max(1, (source.width + targetWidth - 1) / targetWidth) + 1)
            << "a column skipped at " << x;
        previous = red;
        mostlyShown[size_t(std::min(source.width - 1, (red + 1) / 2))] = true;
    }
    if (targetWidth >= source.width) {
        for (int col = 0; col < source.width; ++col)
            EXPECT_TRUE(mostlyShown[size_t(col)]) << "column " << col << " only ever blended away";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PictureFit, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureScaler, RewritesOnlyTheRowsOfAChangedSourceRowAndMatchesAFullScale) {
    Frame source = numberedPicture(720, 480);
    PictureScaler scaler;
    std::vector<uint32_t> target(800 * 600, 0);
    scaler.setTarget(800, 600);
    scaler.scale(source, target.data(), 800, true);
    EXPECT_TRUE(scaler.scale(source, target.data(), 800, false).empty()) << "nothing changed";

    for (int x = 0; x < 720; ++x)
        source.pixels[size_t(240) * 720 + size_t(x)] = 0xFFFFFFFF;
    const std::vector<RowSpan> spans = scaler.scale(source, target.data(), 800, false);
    ASSERT_EQ(spans.size(), 1u);
    // Source row 240 covers target rows 300 to 301.25: one or two rows.
    EXPECT_GE(spans[0].first, 300);
    EXPECT_LE(spans[0].end, 302);
    EXPECT_GE(spans[0].end - spans[0].first, 1);

    PictureScaler fresh;
    EXPECT_EQ(target, scaleAll(fresh, source, 800, 600));
}

}  // namespace
}  // namespace vx
