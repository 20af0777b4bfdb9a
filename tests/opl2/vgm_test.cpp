// VGM reading and writing.
#include <gtest/gtest.h>

#include "platform/vgm.h"

namespace vx {
namespace {

// Builds a minimal VGM header: the "Vgm " magic and the version as a little-endian word at 08h.
// From version 1.50 the word at 34h gives the data start relative to 34h, so 80h is stored as 4Ch.
// From 1.51 the YM3812 clock goes at 50h. Every other byte stays zero.
std::vector<uint8_t> header(uint32_t version, uint32_t dataStart = 0x80) {
    std::vector<uint8_t> b(dataStart, 0);
    b[0] = 'V';
    b[1] = 'g';
    b[2] = 'm';
    b[3] = ' ';
    // Stores v little-endian, low byte first.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    put(0x08, version);
    if (version >= 0x150)
        put(0x34, dataStart - 0x34);
    if (version >= 0x151)
        put(0x50, kYm3812Clock);
    return b;
}

TEST(Vgm, ReadsYm3812WritesAndEveryWaitForm) {
    auto b = header(0x151);
    const std::vector<uint8_t> commands = {0x5A, 0xB0, 0x32,                       // at 0
                                           0x61, 0x44, 0xAC,                       // wait 44100 = 1 s
                                           0x5A, 0xA0, 0x44,                       // at 1 s
                                           0x62, 0x63,                             // 735 + 882 = 1617
                                           0x70, 0x7F,                             // 1 + 16
                                           0x67, 0x66, 0x00, 3, 0, 0, 0, 1, 2, 3,  // data block, skipped
                                           0x50, 0x9F,                             // SN76489 write, skipped
                                           0xB4, 0x00, 0x00,                       // other chip, skipped
                                           0x5A, 0xB0, 0x12,                       // at 44100 + 1634
                                           0x66};
    b.insert(b.end(), commands.begin(), commands.end());
    // Only the three 5Ah YM3812 writes become events. The data block, the SN76489 write and the
    // other chip's command are stepped over by their lengths.
    const RegisterLog log = parseVgm(b);
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0], RegisterEvent::write(0, 0xB0, 0x32));
    // 44100 VGM samples are one second, which is 49716 chip samples.
    EXPECT_EQ(log.events[1], RegisterEvent::write(49716, 0xA0, 0x44));
    // 45734 VGM samples at 44100 Hz are 51558.0 chip samples at 49716 Hz.
    EXPECT_EQ(log.events[2], RegisterEvent::write((45734ull * 49716 + 22050) / 44100, 0xB0, 0x12));
    // The end command follows the last write with no wait, so the log ends at that write's
    // position.
    EXPECT_EQ(log.endSample, log.events[2].sample);
}

TEST(Vgm, OldVersionsStartDataAt40h) {
    // Version 1.10 has no data offset field, so commands start right after the 40h-byte header.
    auto b = header(0x110, 0x40);
    for (uint8_t c : {0x5A, 0x01, 0x20, 0x66})
        b.push_back(c);
    EXPECT_EQ(parseVgm(b).events, (std::vector{RegisterEvent::write(0, 0x01, 0x20)}));
}

TEST(Vgm, RejectsBrokenFiles) {
    // The broken files are: a write cut off after its register byte, the unassigned command 2Fh, a
    // wait with no 66h end, a data block claiming 65535 bytes with none present, and a file
    // without the magic.
    auto truncated = header(0x151);
    truncated.insert(truncated.end(), {0x5A, 0xB0});
    auto unknown = header(0x151);
    unknown.insert(unknown.end(), {0x2F, 0x66});
    auto noEnd = header(0x151);
    noEnd.insert(noEnd.end(), {0x62});
    auto badBlock = header(0x151);
    badBlock.insert(badBlock.end(), {0x67, 0x66, 0x00, 0xFF, 0xFF, 0, 0});
    std::vector<uint8_t> notVgm(0x80, 0);
    for (const auto& bytes : {truncated, unknown, noEnd, badBlock, notVgm})
        EXPECT_THROW(parseVgm(bytes), VgmError);
    EXPECT_THROW(readVgm("/nonexistent/song.vgm"), VgmError);
}

TEST(Vgm, WriterProducesA151HeaderThatReadsBack) {
    RegisterLog log;
    log.events = {RegisterEvent::write(0, 0x01, 0x20), RegisterEvent::statusRead(5),
                  RegisterEvent::write(10, 0xA0, 0x44), RegisterEvent::write(2000, 0xB0, 0x32),
                  RegisterEvent::write(200000, 0xB0, 0x12)};
    log.endSample = 300000;
    const auto bytes = encodeVgm(log);
    ASSERT_GE(bytes.size(), 0x80u);
    auto u32 = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    EXPECT_EQ(u32(0x08), 0x151u);
    EXPECT_EQ(u32(0x50), kYm3812Clock);
    // The word at 04h counts from offset 04h to the end of the file.
    EXPECT_EQ(u32(0x04), bytes.size() - 4);
    EXPECT_EQ(u32(0x34) + 0x34, 0x80u);
    // Total samples converted to 44.1 kHz, rounding to nearest by adding half of 49716. For
    // example, 300000 * 44100 / 49716 is 266111.51, which is stored as 266112.
    EXPECT_EQ(u32(0x18), (300000ull * 44100 + 24858) / 49716);
    EXPECT_EQ(bytes.back(), 0x66);

    const RegisterLog back = parseVgm(bytes);
    ASSERT_EQ(back.events.size(), 4u);  // the status read has no VGM form
    // The expected events are the log's writes without the status read at index 1.
    const std::vector<RegisterEvent> writes = {log.events[0], log.events[2], log.events[3], log.events[4]};
    for (size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(back.events[i].reg, writes[i].reg);
        EXPECT_EQ(back.events[i].value, writes[i].value);
        // 44.1 kHz cannot hold every 49.7 kHz position: one sample of rounding either way.
        EXPECT_NEAR(double(back.events[i].sample), double(writes[i].sample), 1.0);
    }
    EXPECT_NEAR(double(back.endSample), 300000.0, 1.0);
}

}  // namespace
}  // namespace vx
