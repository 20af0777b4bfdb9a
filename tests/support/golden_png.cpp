/*
 * Writes and reads the PNG files used as golden pictures and compares frames with them. The writer
 * gives each distinct pixel value a palette index in order of first appearance, packs rows at 4 or
 * 8 bits behind filter byte 0, compresses them as one fixed-Huffman deflate block found by greedy
 * hash-chain matching, wraps that in a zlib stream and emits IHDR, PLTE, IDAT and IEND chunks with
 * CRCs. The reader checks each chunk's CRC, inflates stored and fixed-Huffman blocks through a
 * canonical Huffman decoder, and unpacks 8-bit RGB or indexed rows. BitWriter and BitReader share
 * deflate's bit order: fields least significant bit first, Huffman codes most significant bit
 * first.
 */
#include "support/golden_png.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/png_writer.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/png_writer.h"

namespace vx::test {

namespace {

// The eight bytes every PNG starts with; decodePng rejects a file whose start differs.
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Lengths 3..258 and distances 1..32768 as deflate codes them: base values
// and the number of extra bits of each code.
constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                        33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// --- Writing ---------------------------------------------------------------

class BitWriter {
  public:
    void bits(uint32_t value, int count) {  // least significant bit first
        for (int i = 0; i < count; ++i)
            put((value >> i) & 1);
    }
    void huffman(uint32_t code, int length) {  // most significant bit first
        for (int i = length - 1; i >= 0; --i)
            put((code >> i) & 1);
    }
    // Pads a partly filled last byte with zero bits and clears the bit state before handing over
    // the bytes.
    std::vector<uint8_t> finish() {
        if (fill_)
            out_.push_back(current_);
        fill_ = 0;
        current_ = 0;
        return std::move(out_);
    }

  private:
    void put(uint32_t bit) {
        // Bytes fill from their lowest bit up: the first bit written becomes bit 0 of the first
        // byte.
        current_ = static_cast<uint8_t>(current_ | bit << fill_);
        if (++fill_ == 8) {
            out_.push_back(current_);
            fill_ = 0;
            current_ = 0;
        }
    }
    std::vector<uint8_t> out_;
    uint8_t current_ = 0;
    int fill_ = 0;
};

// Fixed deflate codes: 0..143 take 8 bits counting from 0x30, 144..255 take 9 bits from 0x190,
// 256..279 take 7 bits from 0, and the rest 8 bits from 0xC0. For example 'A' (65) is 0x71 in 8
// bits, and end of block (256) is seven zero bits.
void fixedSymbol(BitWriter& w, int symbol) {
    if (symbol < 144)
        w.huffman(0x30 + symbol, 8);
    else if (symbol < 256)
        w.huffman(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        w.huffman(symbol - 256, 7);
    else
        w.huffman(0xC0 + symbol - 280, 8);
}

// Picks the highest length code whose base does not exceed the length and sends the remainder in
// its extra bits; distances work the same way, but their fixed code is simply the 5-bit index.
// Length 20 gives code 12 (base 19), so symbol 269 with extra value 1 in 2 bits; distance 100
// gives index 13 (base 97) with extra value 3 in 5 bits.
void fixedMatch(BitWriter& w, int length, int distance) {
    int code = 28;
    while (kLengthBase[code] > length)
        --code;
    fixedSymbol(w, 257 + code);
    w.bits(static_cast<uint32_t>(length - kLengthBase[code]), kLengthExtra[code]);
    int d = 29;
    while (kDistanceBase[d] > distance)
        --d;
    w.huffman(static_cast<uint32_t>(d), 5);
    w.bits(static_cast<uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// One fixed-Huffman block with greedy matches found through hash chains.
std::vector<uint8_t> deflateFixed(const std::vector<uint8_t>& data) {
    constexpr int kWindow = 32768, kMaxLength = 258, kMaxChain = 64, kHashSize = 1 << 15;
    // head holds the newest position for each hash of three bytes, and previous links each
    // position to the older one with the same hash, so a chain runs from newest to oldest.
    std::vector<int> head(kHashSize, -1), previous(data.size(), -1);
    auto hashAt = [&](size_t i) { return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (kHashSize - 1); };
    auto insert = [&](size_t i) {
        // The last two positions lack three bytes to hash, so they never become match candidates.
        if (i + 2 >= data.size())
            return;
        const int h = hashAt(i);
        previous[i] = head[static_cast<size_t>(h)];
        head[static_cast<size_t>(h)] = static_cast<int>(i);
    };
    BitWriter w;
    w.bits(1, 1);  // last block
    w.bits(1, 2);  // fixed Huffman codes
    size_t i = 0;
    while (i < data.size()) {
        int bestLength = 0, bestDistance = 0;
        if (i + 2 < data.size()) {
            int candidate = head[static_cast<size_t>(hashAt(i))];
            for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
                // Positions are inserted only once i has passed them, so every candidate lies
                // behind i and the distance is at least 1.
                const int distance = static_cast<int>(i) - candidate;
                if (distance > kWindow)
                    break;
                int length = 0;
                // A match may run on past i into the bytes it is copying; deflate allows such
                // overlapping copies, so the only limits are the 258 cap and the end of data.
                const int limit = static_cast<int>(std::min<size_t>(kMaxLength, data.size() - i));
                // Hash collisions can yield candidates that share fewer than three bytes;
                // comparing the bytes directly gives their true length, and lengths under 3 are
                // not used.
                while (length < limit &&
                       data[static_cast<size_t>(candidate + length)] == data[i + static_cast<size_t>(length)])
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == kMaxLength)
                        break;
                }
                candidate = previous[static_cast<size_t>(candidate)];
            }
        }
        // Greedy: the longest match found at this byte is taken at once, without checking whether
        // the next byte would start a longer one.
        if (bestLength >= 3) {
            fixedMatch(w, bestLength, bestDistance);
            // Every covered position joins the chains so later data can refer back to any of them.
            for (int k = 0; k < bestLength; ++k)
                insert(i + static_cast<size_t>(k));
            i += static_cast<size_t>(bestLength);
        } else {
            fixedSymbol(w, data[i]);
            insert(i);
            ++i;
        }
    }
    // Symbol 256 ends the block, and since the header marked it as the last, it also ends the
    // stream.
    fixedSymbol(w, 256);
    return w.finish();
}

void putBigEndian32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// The CRC covers the type and the data but not the length, which is why typeAt is taken before the
// type is appended.
void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    putBigEndian32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian32(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

// --- Reading ---------------------------------------------------------------

class BitReader {
  public:
    // Holds a reference, so the vector must outlive the reader; reading starts at bit 0 of byte
    // at.
    BitReader(const std::vector<uint8_t>& data, size_t at) : data_(data), at_(at) {}
    bool bits(int count, uint32_t& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (at_ >= data_.size())
                return false;
            value |= static_cast<uint32_t>((data_[at_] >> bit_) & 1) << i;
            if (++bit_ == 8) {
                bit_ = 0;
                ++at_;
            }
        }
        return true;
    }
    // Stored blocks begin on a byte boundary, so any unread bits of a partly read byte are
    // dropped.
    void alignToByte() {
        if (bit_) {
            bit_ = 0;
            ++at_;
        }
    }
    size_t position() const { return at_; }
    void skip(size_t bytes) { at_ += bytes; }

  private:
    const std::vector<uint8_t>& data_;
    size_t at_;
    int bit_ = 0;
};

// A canonical Huffman code, decoded a bit at a time.
struct Huffman {
    std::array<uint16_t, 16> count{};
    std::vector<uint16_t> symbol;

    // Lays the symbols out canonically, ordered by code length and then by symbol value, with
    // offset[l] the slot of the first symbol of length l. Length 0 marks an unused symbol, so its
    // count is zeroed before the offsets are built.
    explicit Huffman(const std::vector<uint8_t>& lengths) : symbol(lengths.size()) {
        for (uint8_t l : lengths)
            ++count[l];
        count[0] = 0;
        std::array<uint16_t, 16> offset{};
        for (int l = 1; l < 16; ++l)
            offset[l] = static_cast<uint16_t>(offset[l - 1] + count[l - 1]);
        for (size_t s = 0; s < lengths.size(); ++s)
            if (lengths[s])
                symbol[offset[lengths[s]]++] = static_cast<uint16_t>(s);
    }
    // Builds the code one bit at a time, most significant first, and at each length checks whether
    // it falls among the n codes of that length that start at first; index counts the symbols of
    // shorter lengths. With all 30 fixed distance symbols at length 5, codes 0..29 map straight to
    // symbol[code], while 30 and 31 never match and end in -1.
    int decode(BitReader& in) const {
        int code = 0, first = 0, index = 0;
        for (int l = 1; l < 16; ++l) {
            uint32_t bit;
            if (!in.bits(1, bit))
                return -1;
            code |= static_cast<int>(bit);
            const int n = count[static_cast<size_t>(l)];
            if (code - n < first)
                return symbol[static_cast<size_t>(index + code - first)];
            index += n;
            first = (first + n) << 1;
            code <<= 1;
        }
        return -1;
    }
};

bool inflate(const std::vector<uint8_t>& zlib, std::vector<uint8_t>& out, std::string& error) {
    // Six bytes covers the two-byte zlib header plus the four-byte checksum; the low nibble of the
    // first byte must name deflate (8).
    if (zlib.size() < 6 || (zlib[0] & 0x0F) != 8)
        return error = "not a deflate stream", false;
    // Fixed literal/length code lengths, the same ones fixedSymbol writes: 8 bits for 0..143 and
    // 280..287, 9 for 144..255, 7 for 256..279.
    std::vector<uint8_t> literalLengths(288, 8);
    std::fill(literalLengths.begin() + 144, literalLengths.begin() + 256, 9);
    std::fill(literalLengths.begin() + 256, literalLengths.begin() + 280, 7);
    const Huffman fixedLiterals(literalLengths);
    const Huffman fixedDistances(std::vector<uint8_t>(30, 5));
    // Reading starts after the two header bytes and stops after the block flagged last, so the
    // trailing checksum is never read.
    BitReader in(zlib, 2);
    uint32_t last = 0;
    do {
        uint32_t type;
        if (!in.bits(1, last) || !in.bits(2, type))
            return error = "cut short", false;
        if (type == 0) {
            in.alignToByte();
            const size_t at = in.position();
            if (at + 4 > zlib.size())
                return error = "cut short", false;
            // The length is little-endian; the two bytes after it, its complement, are skipped
            // along with it.
            const size_t length = zlib[at] | zlib[at + 1] << 8;
            if (at + 4 + length > zlib.size())
                return error = "cut short", false;
            out.insert(out.end(), zlib.begin() + static_cast<long>(at + 4),
                       zlib.begin() + static_cast<long>(at + 4 + length));
            in.skip(4 + length);
        } else if (type == 1) {
            for (;;) {
                const int symbol = fixedLiterals.decode(in);
                if (symbol < 0)
                    return error = "bad code", false;
                if (symbol < 256) {
                    out.push_back(static_cast<uint8_t>(symbol));
                    continue;
                }
                if (symbol == 256)
                    break;
                // Symbols 257..285 are length codes; 286 and 287 exist in the fixed code but carry
                // no length.
                const int code = symbol - 257;
                if (code >= 29)
                    return error = "bad length", false;
                uint32_t extra;
                if (!in.bits(kLengthExtra[code], extra))
                    return error = "cut short", false;
                const size_t length = kLengthBase[code] + extra;
                const int d = fixedDistances.decode(in);
                if (d < 0 || d >= 30 || !in.bits(kDistanceExtra[d], extra))
                    return error = "bad distance", false;
                const size_t distance = kDistanceBase[d] + extra;
                if (distance > out.size())
                    return error = "distance too far", false;
                // Copying one byte at a time lets a distance shorter than the length repeat bytes:
                // distance 1 with length 5 writes the last byte five more times.
                for (size_t k = 0; k < length; ++k)
                    out.push_back(out[out.size() - distance]);
            }
        } else {
            return error = "dynamic Huffman blocks are not read", false;
        }
    } while (!last);
    return true;
}

uint32_t bigEndian32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

}  // namespace

std::vector<uint8_t> encodeGoldenPng(const Frame& frame) {
    std::map<uint32_t, uint8_t> index;
    std::vector<uint32_t> palette;
    // Palette indices follow the order in which colours first appear, scanning row by row.
    for (uint32_t pixel : frame.pixels)
        if (index.emplace(pixel, static_cast<uint8_t>(palette.size())).second)
            palette.push_back(pixel);
    const int depth = palette.size() <= 16 ? 4 : 8;  // a screen never has more than 256 colours

    std::vector<uint8_t> raw;
    for (int y = 0; y < frame.height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t i = index[frame.at(x, y)];
            if (depth == 8)
                raw.push_back(i);
            else if (x % 2 == 0)
                raw.push_back(static_cast<uint8_t>(i << 4));
            else
                raw.back() |= i;
        }
    }
    // zlib header for deflate with a 32K window and no preset dictionary; 0x7801 is a multiple of
    // 31, as the header check requires.
    std::vector<uint8_t> zlib = {0x78, 0x01};
    const std::vector<uint8_t> deflated = deflateFixed(raw);
    zlib.insert(zlib.end(), deflated.begin(), deflated.end());
    // The checksum covers the uncompressed rows and follows the deflate data, big-endian.
    putBigEndian32(zlib, adler32(raw.data(), raw.size()));

    std::vector<uint8_t> png(std::begin(kSignature), std::end(kSignature));
    std::vector<uint8_t> header;
    putBigEndian32(header, static_cast<uint32_t>(frame.width));
    putBigEndian32(header, static_cast<uint32_t>(frame.height));
    // Bit depth, colour type 3 (indexed), then compression, filter and interlace methods, all 0.
    header.insert(header.end(), {static_cast<uint8_t>(depth), 3, 0, 0, 0});
    putChunk(png, "IHDR", header);
    std::vector<uint8_t> plte;
    for (uint32_t c : palette)
        plte.insert(plte.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    putChunk(png, "PLTE", plte);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    return png;
}

bool decodePng(const std::vector<uint8_t>& png, Frame& frame, std::string& error) {
    if (png.size() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()))
        return error = "not a PNG", false;
    int width = 0, height = 0, depth = 0, colourType = 0;
    std::vector<uint32_t> palette;
    std::vector<uint8_t> zlib;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, 12 bytes plus the
    // data; fewer than 12 bytes left ends the walk, and chunks of other types are CRC-checked and
    // then passed over.
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = bigEndian32(png, at);
        if (at + 12 + length > png.size())
            return error = "chunk cut short", false;
        const std::string type(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8));
        const size_t data = at + 8;
        if (crc32(png.data() + at + 4, length + 4) != bigEndian32(png, data + length))
            return error = "bad CRC in " + type, false;
        if (type == "IHDR") {
            width = static_cast<int>(bigEndian32(png, data));
            height = static_cast<int>(bigEndian32(png, data + 4));
            depth = png[data + 8];
            colourType = png[data + 9];
            // Byte 12 of the header data is the interlace method, and only 0 is accepted.
            if (png[data + 12] != 0)
                return error = "interlaced", false;
        } else if (type == "PLTE") {
            for (size_t k = 0; k + 2 < length; k += 3)
                palette.push_back(0xFF000000u | uint32_t(png[data + k]) << 16 | uint32_t(png[data + k + 1]) << 8 |
                                  png[data + k + 2]);
        } else if (type == "IDAT") {
            // Image data may be split across several IDAT chunks, so they are joined before
            // inflating.
            zlib.insert(zlib.end(), png.begin() + static_cast<long>(data),
                        png.begin() + static_cast<long>(data + length));
        }
        at += 12 + length;
    }
    const bool rgb = colourType == 2 && depth == 8;
    const bool indexed = colourType == 3 && (depth == 4 || depth == 8);
    if (!rgb && !indexed)
        return error = "unsupported pixel format", false;
    std::vector<uint8_t> raw;
    if (!inflate(zlib, raw, error))
        return false;
    // Each row is one filter byte plus the packed pixels, rounded up to whole bytes: indexed 4-bit
    // at width 5 needs (20 + 7) / 8 = 3.
    const size_t rowBytes = rgb ? size_t(width) * 3 : (size_t(width) * size_t(depth) + 7) / 8;
    if (raw.size() != (rowBytes + 1) * size_t(height))
        return error = "wrong amount of image data", false;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = raw.data() + size_t(y) * (rowBytes + 1);
        if (row[0] != 0)
            return error = "unsupported row filter", false;
        ++row;
        for (int x = 0; x < width; ++x) {
            uint32_t pixel;
            if (rgb) {
                pixel = 0xFF000000u | uint32_t(row[3 * x]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x + 2];
            } else {
                // Same nibble order as the writer: even x in the high four bits.
                const size_t i = depth == 8 ? row[x] : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
                if (i >= palette.size())
                    return error = "index outside the palette", false;
                pixel = palette[i];
            }
            frame.pixels[size_t(y) * size_t(width) + size_t(x)] = pixel;
        }
    }
    return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Returns the stream state after the write, so an unopened file or a short write gives false.
    return static_cast<bool>(out);
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void expectMatchesGolden(const Frame& actual, const std::string& folder, const std::string& name) {
    const std::string path = std::string(VX_SOURCE_DIR) + "/" + folder + "/" + name + ".png";
    // Update mode writes the golden picture and skips the test before anything is compared.
    if (const char* update = std::getenv("VX_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        ASSERT_TRUE(writeFile(path, encodeGoldenPng(actual))) << path;
        GTEST_SKIP() << "rewrote " << path;
    }
    std::vector<uint8_t> png;
    ASSERT_TRUE(readFile(path, png)) << path << " is missing; run with VX_UPDATE_GOLDEN=1 to make it";
    Frame golden;
    std::string error;
    ASSERT_TRUE(decodePng(png, golden, error)) << path << ": " << error;
    // A size mismatch stops the test here, since the loop below reads both frames at the same
    // coordinates.
    ASSERT_EQ(golden.width, actual.width);
    ASSERT_EQ(golden.height, actual.height);
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            if (golden.at(x, y) != actual.at(x, y) && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
    if (differing) {
        const std::string saved = std::string(VX_BINARY_DIR) + "/" + name + ".actual.png";
        writePng(saved, actual);
        ADD_FAILURE() << differing << " pixels differ from " << path << ", the first at (" << firstX << ", " << firstY
                      << "); the picture drawn now is in " << saved;
    }
}

}  // namespace vx::test
