#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vx {

// Conventional memory: blocks counted in paragraphs of 16 bytes, taken from a
// fixed budget and given back only when the program ends.
class DosMemory {
  public:
    // About what DOS leaves a program free below 640 KiB.
    static constexpr size_t kConventionalFreeBytes = 560 * 1024;
    static constexpr size_t kParagraphBytes = 16;

    explicit DosMemory(size_t limitBytes = kConventionalFreeBytes) : limitBytes_(limitBytes) {}

    // A zero-filled block, or nullptr when it would not fit in what is left.
    uint8_t* allocate(uint16_t paragraphs);
    size_t bytesInUse() const { return bytesInUse_; }

  private:
    size_t limitBytes_;
    size_t bytesInUse_ = 0;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
};

}  // namespace vx
