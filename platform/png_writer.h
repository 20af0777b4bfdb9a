#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vga_frame.h"

namespace vx {

// A frame as an 8-bit RGB PNG. The image data is deflated with stored blocks
// only: no compression, no library, byte-exact and simple to check.
std::vector<uint8_t> encodePng(const Frame& frame);

// Writes encodePng(frame) to `path`; false when the file cannot be written.
bool writePng(const std::string& path, const Frame& frame);

// The checksums of the format, exposed for the tests.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

}  // namespace vx
