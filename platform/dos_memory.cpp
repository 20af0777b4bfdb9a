#include "platform/dos_memory.h"

#include <algorithm>

namespace vx {

uint8_t* DosMemory::allocate(uint16_t paragraphs) {
    const size_t bytes = size_t(paragraphs) * kParagraphBytes;
    if (bytes > limitBytes_ - bytesInUse_)
        return nullptr;
    // A block of 0 paragraphs is legal in DOS; it still needs an address of its own.
    blocks_.push_back(std::make_unique<uint8_t[]>(std::max(bytes, kParagraphBytes)));
    bytesInUse_ += bytes;
    return blocks_.back().get();
}

}  // namespace vx
