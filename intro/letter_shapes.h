#pragma once
// The 5 x 7 letter shapes that the logo and the text font are drawn from.
#include <cstdint>

namespace vx::intro {

constexpr int kShapeWidth = 5, kShapeHeight = 7;

// Whether pixel (column, row) of the character's shape is set; characters
// without a shape (the space and most punctuation) are blank.
bool shapePixel(char character, int column, int row);

}  // namespace vx::intro
