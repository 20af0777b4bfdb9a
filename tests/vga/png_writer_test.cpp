// The PNG writer, checked by walking the file it produces.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png_writer.h"

namespace vx {
namespace {

// Pins crc32 and adler32 to the widely quoted check values first, since decode below trusts crc32
// to validate every chunk.
TEST(PngChecksums, MatchTheStandardCheckValues) {
    const std::string digits = "123456789";
    const std::string word = "Wikipedia";
    EXPECT_EQ(crc32(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0xCBF43926u);
    EXPECT_EQ(adler32(reinterpret_cast<const uint8_t*>(word.data()), word.size()), 0x11E60398u);
}

uint32_t bigEndian32(const uint8_t* p) {
    // Reads four bytes most significant first, the order PNG uses for chunk lengths, CRCs and the
    // IHDR width and height.
    return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// What a reader needs of a stored-only PNG: the header and the raw rows.
struct Decoded {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> header;
    std::vector<uint8_t> raw;
    // Counts deflate blocks found in the IDAT stream, so a test can tell whether the writer split
    // the rows where it should.
    int storedBlocks = 0;
    std::vector<std::string> chunks;
};

// Walks the chunks (checking every CRC), joins the IDAT data and unpacks the
// zlib stream of stored blocks (checking the Adler-32).
Decoded decode(const std::vector<uint8_t>& png) {
    Decoded d;
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(png.size() > 8 && std::equal(signature, signature + 8, png.begin()));
    std::vector<uint8_t> zlib;
    // Each chunk is 4 length bytes, 4 type bytes, the data and a 4-byte CRC, so 12 bytes plus the
    // data; the CRC covers the type and the data, hence the start at at + 4 and length + 4 bytes.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = bigEndian32(&png[at]);
        const std::string type(png.begin() + long(at + 4), png.begin() + long(at + 8));
        const uint8_t* data = &png[at + 8];
        EXPECT_EQ(crc32(&png[at + 4], length + 4), bigEndian32(data + length)) << type;
        d.chunks.push_back(type);
        if (type == "IHDR")
            d.header.assign(data, data + length);
        if (type == "IDAT")
            zlib.insert(zlib.end(), data, data + length);
        at += 12 + length;
    }
    // The two-byte zlib header must be a multiple of 31 when read as a big-endian number, and the
    // low nibble of its first byte names the method, 8 being deflate.
    EXPECT_EQ((zlib[0] * 256 + zlib[1]) % 31, 0) << "zlib header check bits";
    EXPECT_EQ(zlib[0] & 0x0F, 8) << "deflate";
    size_t at = 2;
    bool last = false;
    // A stored block is one header byte (bit 0 marks the last block, bits 1-2 zero mean stored),
    // then LEN and its complement NLEN as little-endian 16-bit values, then LEN raw bytes.
    while (!last && at + 5 <= zlib.size()) {
        last = zlib[at] & 1;
        EXPECT_EQ(zlib[at] & 0x06, 0) << "stored block";
        const unsigned len = zlib[at + 1] | zlib[at + 2] << 8;
        const unsigned nlen = zlib[at + 3] | zlib[at + 4] << 8;
        EXPECT_EQ(len ^ 0xFFFF, nlen);
        d.raw.insert(d.raw.end(), zlib.begin() + long(at + 5), zlib.begin() + long(at + 5 + len));
        at += 5 + len;
        ++d.storedBlocks;
    }
    EXPECT_TRUE(last);
    // After the last block exactly the four-byte big-endian Adler-32 of the raw data must remain.
    EXPECT_EQ(at + 4, zlib.size());
    // Adler-32 the slow, obvious way.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : d.raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(bigEndian32(&zlib[at]), b << 16 | a);
    // IHDR opens with width then height; bytes 8 to 12 are checked by the size test.
    d.width = bigEndian32(&d.header[0]);
    d.height = bigEndian32(&d.header[4]);
    return d;
}

Frame testFrame(int width, int height) {
    // Each channel follows its own pattern of x and y, so a swapped or shifted byte shows; for
    // example pixel (2, 1) is red 74, green 11, blue 3.
    Frame f{width, height, std::vector<uint32_t>(size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            f.pixels[size_t(y) * width + x] =
                0xFF000000u | uint32_t(x * 37 % 256) << 16 | uint32_t(y * 11 % 256) << 8 | uint32_t((x + y) % 256);
    return f;
}

struct SizeCase {
    int width, height;
    // Raw size is height * (1 + 3 * width): 3x2 gives 20 bytes, one block; 720x480 gives
    // 1,037,280, sixteen blocks; 100x217 gives 65,317, one; 100x218 gives 65,618, two.
    int storedBlocks;  // raw size / 65535, rounded up
};

TEST(PngWriter, RowsSurviveStoredDeflateBlocks) {
    const SizeCase cases[] = {{3, 2, 1}, {720, 480, 16}, {100, 217, 1}, {100, 218, 2}};
    for (const SizeCase& c : cases) {
        const Frame frame = testFrame(c.width, c.height);
        const Decoded d = decode(encodePng(frame));
        EXPECT_EQ(d.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
        EXPECT_EQ(d.width, uint32_t(c.width));
        EXPECT_EQ(d.height, uint32_t(c.height));
        // Bit depth 8, colour type 2 (RGB), compression 0, filter 0, no interlace.
        EXPECT_EQ(std::vector<uint8_t>(d.header.begin() + 8, d.header.end()), (std::vector<uint8_t>{8, 2, 0, 0, 0}));
        EXPECT_EQ(d.storedBlocks, c.storedBlocks) << c.width << "x" << c.height;
        ASSERT_EQ(d.raw.size(), size_t(c.height) * (1 + 3 * c.width));
        for (int y = 0; y < c.height; ++y) {
            const uint8_t* row = &d.raw[size_t(y) * (1 + 3 * c.width)];
            // Filter type 0 leaves the row bytes unchanged, which is why they can be compared with
            // the frame directly.
            ASSERT_EQ(row[0], 0) << "filter byte";
            for (int x = 0; x < c.width; ++x) {
                const uint32_t p = frame.at(x, y);
                ASSERT_EQ(row[1 + 3 * x], uint8_t(p >> 16));
                ASSERT_EQ(row[2 + 3 * x], uint8_t(p >> 8));
                ASSERT_EQ(row[3 + 3 * x], uint8_t(p));
            }
        }
    }
}

TEST(PngWriter, EmptyFrameIsRefused) {
    // A default-constructed Frame must give no bytes, and writePng must report failure rather than
    // write a file.
    EXPECT_TRUE(encodePng(Frame{}).empty());
    EXPECT_FALSE(writePng((std::filesystem::temp_directory_path() / "vx_empty.png").string(), Frame{}));
}

// A real decoder, when the machine has one, must read back the same pixels.
TEST(PngWriter, ImageMagickReadsBackTheSamePixels) {
    // The shell's command -v exits nonzero when convert is not on the path.
    if (std::system("command -v convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ImageMagick convert";
    // 600 rows of 1 + 3 * 37 = 112 bytes make 67,200 bytes, over the 65,535 one block holds.
    const Frame frame = testFrame(37, 600);  // two stored blocks
    const auto dir = std::filesystem::temp_directory_path();
    const std::string png = (dir / "vx_png_writer_test.png").string();
    const std::string rgb = (dir / "vx_png_writer_test.rgb").string();
    ASSERT_TRUE(writePng(png, frame));
    // The rgb: output is bare 8-bit RGB triples in row order with no header, so it lines up index
    // for index with frame.pixels.
    ASSERT_EQ(std::system(("convert " + png + " -depth 8 rgb:" + rgb).c_str()), 0);
    std::ifstream in(rgb, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(bytes.size(), frame.pixels.size() * 3);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        const uint32_t p = frame.pixels[i];
        ASSERT_EQ(bytes[3 * i], uint8_t(p >> 16)) << i;
        ASSERT_EQ(bytes[3 * i + 1], uint8_t(p >> 8)) << i;
        ASSERT_EQ(bytes[3 * i + 2], uint8_t(p)) << i;
    }
    std::filesystem::remove(png);
    std::filesystem::remove(rgb);
}

}  // namespace
}  // namespace vx
