#pragma once
#include <cstdint>
#include <vector>

#include "platform/vga_frame.h"

namespace vx {

// A band of target rows [first, end) that a scale() call rewrote.
struct RowSpan {
    int first = 0;
    int end = 0;
};

// Scales a picture to the window the way a sharp monitor shows it. Scan lines
// stay whole: each target row is one scan line (nearest neighbour, so a line
// covers one or more whole rows and the intro's doubled lines stay even).
// Across, the picture is enlarged by the smallest whole number that reaches
// the target, with hard pixel edges, then fitted once, linearly: only the edge
// between two columns may be blended. Done in one pass on the CPU, without an
// enlarged copy, and only for the rows whose source changed.
class PictureScaler {
  public:
    // The target size; a new size (or a new source size) rewrites everything.
    void setTarget(int width, int height);
    int targetWidth() const { return targetWidth_; }
    int targetHeight() const { return targetHeight_; }

    // Scales `source` into `target` (targetWidth × targetHeight pixels,
    // `pitch` pixels from one row to the next). Only rows that depend on
    // source rows that differ from the previous call's are written, unless
    // `everything`. Returns the rewritten bands, top to bottom.
    std::vector<RowSpan> scale(const Frame& source, uint32_t* target, int pitch, bool everything);

  private:
    // One target pixel (or row) from two source pixels (or rows): a·(256−w) + b·w.
    struct Tap {
        int a = 0;
        int b = 0;
        uint32_t weight = 0;
    };
    static std::vector<Tap> sharpFit(int sourceSize, int targetSize);
    static std::vector<Tap> nearest(int sourceSize, int targetSize);
    void scaleRow(const uint32_t* source, uint32_t* out) const;

    int targetWidth_ = 0, targetHeight_ = 0;
    int sourceWidth_ = 0, sourceHeight_ = 0;
    std::vector<Tap> columns_, rows_;
    Frame previous_;
    std::vector<uint32_t> scaledRows_;  // each source row at the target width
    std::vector<char> changed_;
};

}  // namespace vx
