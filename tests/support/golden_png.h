#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vga_frame.h"

namespace vx::test {

// Golden pictures are indexed PNGs (the screen has at most 16 colours) whose
// data is deflated with fixed Huffman codes: a full screen takes a few tens of
// kilobytes. The reader understands these and the stored-block PNGs of
// platform/png_writer (8-bit RGB or indexed, filter type 0 only).
std::vector<uint8_t> encodeGoldenPng(const Frame& frame);
bool decodePng(const std::vector<uint8_t>& png, Frame& frame, std::string& error);

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool readFile(const std::string& path, std::vector<uint8_t>& bytes);

// Compares a picture with the golden picture <folder>/<name>.png of the source
// tree, pixel for pixel; on a difference the picture drawn now is saved in the
// build folder. With VX_UPDATE_GOLDEN=1 the golden picture is rewritten from
// this one instead, on purpose, and the test is skipped.
void expectMatchesGolden(const Frame& actual, const std::string& folder, const std::string& name);

}  // namespace vx::test
