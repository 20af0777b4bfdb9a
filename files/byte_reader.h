#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace vx {

// Reads a file image front to back and never past its end. A file that ends
// early is not an error in the tracker's formats: a read takes what is there,
// and the caller keeps its own value for whatever is missing.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t position() const { return position_; }
    size_t remaining() const { return bytes_.size() - position_; }
    bool atEnd() const { return position_ == bytes_.size(); }

    // Copies up to `count` bytes into `out` and returns how many came; the
    // bytes of `out` beyond those keep what they held.
    size_t readInto(void* out, size_t count) {
        const size_t taken = std::min(count, remaining());
        if (taken > 0)
            std::memcpy(out, bytes_.data() + position_, taken);
        position_ += taken;
        return taken;
    }

    // The next byte, or `missing` at the end.
    uint8_t byteOr(uint8_t missing) {
        if (atEnd())
            return missing;
        return bytes_[position_++];
    }

    // The next little-endian 16-bit value, or `missing` when fewer than two
    // bytes are left (the reader is then at the end).
    uint16_t u16Or(uint16_t missing) {
        if (remaining() < 2) {
            position_ = bytes_.size();
            return missing;
        }
        const uint16_t value = uint16_t(bytes_[position_] | bytes_[position_ + 1] << 8);
        position_ += 2;
        return value;
    }

    void skip(size_t count) { position_ += std::min(count, remaining()); }

    // For layouts at fixed offsets; the reading position stays where it is.
    // Copies what the image holds of `count` bytes at `offset` into `out` and
    // returns how many that were; the bytes of `out` beyond those keep what
    // they held.
    size_t copyAt(size_t offset, void* out, size_t count) const {
        if (offset >= bytes_.size())
            return 0;
        const size_t taken = std::min(count, bytes_.size() - offset);
        std::memcpy(out, bytes_.data() + offset, taken);
        return taken;
    }
    // The byte at `offset`, or `missing` past the end.
    uint8_t byteAt(size_t offset, uint8_t missing) const { return offset < bytes_.size() ? bytes_[offset] : missing; }
    size_t size() const { return bytes_.size(); }

  private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

}  // namespace vx
