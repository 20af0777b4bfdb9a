/*
 * Scales frames to a target size in two passes. sharpFit() and nearest() precompute one tap per
 * target column and per target row. scale() rescales horizontally only the source rows that differ
 * from the previous frame, into a cache at target width. It then writes only the target rows built
 * from those rows, blending vertically where a tap asks. A change of source or target size
 * rebuilds the taps and cache and forces a full redraw.
 */
#include "platform/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vx {

namespace {

// Red and blue share one multiply and green takes another; the masks leave 8 spare bits above each
// channel, so the products never reach the next channel. w=0 gives p, w=128 the average, and alpha
// is forced opaque.
uint32_t blend(uint32_t p, uint32_t q, uint32_t w) {
    const uint32_t rb = (((p & 0xFF00FF) * (256 - w) + (q & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    const uint32_t g = (((p & 0x00FF00) * (256 - w) + (q & 0x00FF00) * w) >> 8) & 0x00FF00;
    return 0xFF000000 | rb | g;
}

}  // namespace

std::vector<PictureScaler::Tap> PictureScaler::nearest(int sourceSize, int targetSize) {
    std::vector<Tap> taps(size_t(std::max(0, targetSize)));
    for (int o = 0; o < targetSize; ++o) {
        Tap& tap = taps[size_t(o)];
        // Maps each target pixel's centre to a source index. For 200 rows into 480, o=0 gives
        // 200/960=0 and o=3 gives 1400/960=1, so each source row fills 2 or 3 target rows.
        tap.a = tap.b = int((int64_t(2 * o + 1) * sourceSize) / (int64_t(2) * targetSize));
    }
    return taps;
}

std::vector<PictureScaler::Tap> PictureScaler::sharpFit(int sourceSize, int targetSize) {
    std::vector<Tap> taps(size_t(std::max(0, targetSize)));
    if (sourceSize <= 0 || targetSize <= 0)
        return taps;
    // This is the smallest whole factor with factor·source ≥ target, or 1 when shrinking. For 320
    // into 1000 it is 1319/320=4, so enlarged is 1280.
    const int factor = std::max(1, (targetSize + sourceSize - 1) / sourceSize);
    const int enlarged = factor * sourceSize;
    const double step = double(enlarged) / targetSize;
    for (int o = 0; o < targetSize; ++o) {
        // The target pixel's centre on the enlarged picture, between two of
        // its pixels' centres.
        const double p = std::clamp((o + 0.5) * step - 0.5, 0.0, double(enlarged - 1));
        const int i = int(p);
        const int j = std::min(i + 1, enlarged - 1);
        Tap& tap = taps[size_t(o)];
        tap.a = i / factor;
        tap.b = j / factor;
        tap.weight = uint32_t(std::lround((p - i) * 256));
        // Collapses taps with nothing to blend so scaleRow copies a single pixel. A weight that
        // rounds up to 256 means the pixel is entirely b.
        if (tap.a == tap.b || tap.weight == 0) {
            tap.b = tap.a;
            tap.weight = 0;
        } else if (tap.weight >= 256) {
            tap.a = tap.b;
            tap.weight = 0;
        }
    }
    return taps;
}

void PictureScaler::setTarget(int width, int height) {
    if (width == targetWidth_ && height == targetHeight_)
        return;
    targetWidth_ = width;
    targetHeight_ = height;
    // Zeroing the source size makes the next scale() see a new source, rebuild its taps and redraw
    // everything.
    sourceWidth_ = sourceHeight_ = 0;  // recomputed, and everything redrawn, at the next scale()
}

void PictureScaler::scaleRow(const uint32_t* source, uint32_t* out) const {
    for (int x = 0; x < targetWidth_; ++x) {
        const Tap& t = columns_[size_t(x)];
        out[x] = t.weight ? blend(source[t.a], source[t.b], t.weight) : source[t.a];
    }
}

std::vector<RowSpan> PictureScaler::scale(const Frame& source, uint32_t* target, int pitch, bool everything) {
    std::vector<RowSpan> spans;
    if (source.width <= 0 || source.height <= 0 || targetWidth_ <= 0 || targetHeight_ <= 0)
        return spans;
    if (source.width != sourceWidth_ || source.height != sourceHeight_) {
        sourceWidth_ = source.width;
        sourceHeight_ = source.height;
        columns_ = sharpFit(sourceWidth_, targetWidth_);
        rows_ = nearest(sourceHeight_, targetHeight_);
        scaledRows_.assign(size_t(sourceHeight_) * size_t(targetWidth_), 0);
        // An empty previous_ is not comparable, so every row counts as changed and is rescaled
        // into the fresh cache.
        previous_ = Frame{};
        everything = true;
    }
    // Which source rows differ from last time; those are scaled again.
    changed_.assign(size_t(sourceHeight_), 0);
    const size_t rowBytes = size_t(sourceWidth_) * sizeof(uint32_t);
    const bool comparable = previous_.width == source.width && previous_.height == source.height;
    for (int y = 0; y < sourceHeight_; ++y) {
        const uint32_t* row = source.pixels.data() + size_t(y) * size_t(sourceWidth_);
        if (!comparable ||
            std::memcmp(row, previous_.pixels.data() + size_t(y) * size_t(sourceWidth_), rowBytes) != 0) {
            changed_[size_t(y)] = 1;
            scaleRow(row, scaledRows_.data() + size_t(y) * size_t(targetWidth_));
        }
    }
    previous_.width = source.width;
    previous_.height = source.height;
    // This copies the whole frame on every call; the next call compares against it.
    previous_.pixels = source.pixels;

    for (int y = 0; y < targetHeight_; ++y) {
        const Tap& t = rows_[size_t(y)];
        // A target row is skipped only when neither of its source rows changed.
        if (!everything && !changed_[size_t(t.a)] && !changed_[size_t(t.b)])
            continue;
        uint32_t* out = target + size_t(y) * size_t(pitch);
        const uint32_t* a = scaledRows_.data() + size_t(t.a) * size_t(targetWidth_);
        // Taps from nearest() always carry weight 0, so rows take this plain copy.
        if (t.weight == 0) {
            std::memcpy(out, a, size_t(targetWidth_) * sizeof(uint32_t));
        } else {
            const uint32_t* b = scaledRows_.data() + size_t(t.b) * size_t(targetWidth_);
            for (int x = 0; x < targetWidth_; ++x)
                out[x] = blend(a[x], b[x], t.weight);
        }
        // Adjacent rewritten rows merge into one band; rows 3, 4 and 5 give {3, 6}.
        if (!spans.empty() && spans.back().end == y)
            spans.back().end = y + 1;
        else
            spans.push_back({y, y + 1});
    }
    return spans;
}

}  // namespace vx
