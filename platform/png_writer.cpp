/*
 * Builds a PNG in memory. encodePng() lays out the pixels as filterless RGB rows and wraps them in
 * a zlib stream of stored deflate blocks. It then frames the signature and the IHDR, IDAT and IEND
 * chunks, each closed by a CRC-32. writePng() writes the bytes to a file, and crc32() and
 * adler32() are the format's two checksums.
 */
#include "platform/png_writer.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace vx {

namespace {

// Table for the reflected CRC-32 with polynomial EDB88320h, built at compile time so each input
// byte costs one lookup.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

void putBigEndian32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// A chunk: length, type, data, CRC over type and data.
void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    putBigEndian32(out, uint32_t(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC starts at typeAt because it covers the type and data but not the length.
    putBigEndian32(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

// zlib stream of stored deflate blocks (at most 65535 bytes each).
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
    constexpr size_t kMaxStored = 0xFFFF;
    std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
    size_t at = 0;
    // A do-while emits at least one block, marked final, so even zero-length input forms a
    // complete stream.
    do {
        // For example, 200000 bytes make blocks of 65535, 65535, 65535 and 3395; only the last
        // carries BFINAL.
        const size_t len = std::min(kMaxStored, raw.size() - at);
        const bool last = at + len == raw.size();
        out.push_back(last ? 0x01 : 0x00);  // BFINAL, BTYPE 00 (stored)
        // LEN is little-endian and is followed by its ones' complement NLEN.
        out.push_back(uint8_t(len));
        out.push_back(uint8_t(len >> 8));
        out.push_back(uint8_t(~len));
        out.push_back(uint8_t(~len >> 8));
        out.insert(out.end(), raw.begin() + long(at), raw.begin() + long(at + len));
        at += len;
    } while (at < raw.size());
    // The Adler-32 of the uncompressed bytes, big-endian, closes the zlib stream.
    putBigEndian32(out, adler32(raw.data(), raw.size()));
    return out;
}

}  // namespace

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc) {
    // Inverting before and after lets a previous result be passed back in to continue over more
    // data; the default 0 starts fresh.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32(const uint8_t* data, size_t size, uint32_t adler) {
    constexpr uint32_t kModulus = 65521;
    // The low and high halves hold the two running sums; the default 1 starts with a=1 and b=0.
    // Reducing on every byte keeps both below 65521.
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    for (size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % kModulus;
        b = (b + a) % kModulus;
    }
    return b << 16 | a;
}

std::vector<uint8_t> encodePng(const Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0)
        return {};  // PNG has no empty image
    std::vector<uint8_t> raw;
    // Each row takes one filter byte plus three bytes per pixel.
    raw.reserve(size_t(frame.height) * (1 + size_t(frame.width) * 3));
    for (int y = 0; y < frame.height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < frame.width; ++x) {
            const uint32_t p = frame.at(x, y);
            // Red comes from bits 16–23, green from 8–15 and blue from 0–7; the top byte is
            // dropped.
            raw.insert(raw.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    }
    std::vector<uint8_t> header;
    putBigEndian32(header, uint32_t(frame.width));
    putBigEndian32(header, uint32_t(frame.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", {});
    return png;
}

bool writePng(const std::string& path, const Frame& frame) {
    const std::vector<uint8_t> png = encodePng(frame);
    if (png.empty())
        return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(file);
}

}  // namespace vx
