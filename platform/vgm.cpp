/*
 * Converts between VGM files and the register log. Parsing walks the command stream once, adds
 * waits up in VGM samples and records each YM3812 write at the time reached, rounded to chip
 * samples. Encoding goes the other way: it emits waits up to each write's time, then the write.
 * Both use the same rounding conversions, so a log written and read back can have its times moved
 * by one chip sample.
 */
#include "platform/vgm.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/opl2_device.h"

namespace vx {

namespace {

constexpr uint32_t kHeaderSize = 0x80;

// Little-endian; the bound check turns a header field or data-block size that runs past the end
// into a VgmError instead of a read beyond the vector.
uint32_t readU32(const std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size())
        throw VgmError("file too short for its header");
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void putU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// Rounds to the nearest by adding half the divisor: with kOplSampleRate at 49 716, a 735-sample
// wait gives (735 × 49 716 + 22 050) / 44 100 = 829 chip samples.
uint64_t vgmToChip(uint64_t vgmSamples) {
    return (vgmSamples * kOplSampleRate + kVgmSampleRate / 2) / kVgmSampleRate;
}

uint64_t chipToVgm(uint64_t chipSamples) {
    return (chipSamples * kVgmSampleRate + kOplSampleRate / 2) / kOplSampleRate;
}

// Operand bytes after the command byte, for the commands this reader steps over.
int operandBytes(uint8_t cmd) {
    // Only commands that parseVgm does not take itself reach here. A result of -1 marks a command
    // of unknown length, which the caller reports as an error.
    if (cmd >= 0x30 && cmd <= 0x3F)
        return 1;
    if (cmd == 0x4F || cmd == 0x50)
        return 1;
    if (cmd >= 0x40 && cmd <= 0x4E)
        return 2;
    if (cmd >= 0x51 && cmd <= 0x5F)
        return 2;
    if (cmd >= 0xA0 && cmd <= 0xBF)
        return 2;
    if (cmd >= 0xC0 && cmd <= 0xDF)
        return 3;
    if (cmd >= 0xE0)
        return 4;
    switch (cmd) {
        case 0x90:
        case 0x91:
        case 0x95:
            return 4;
        case 0x92:
            return 5;
        case 0x93:
            return 10;
        case 0x94:
            return 1;
        default:
            return -1;
    }
}

}  // namespace

RegisterLog parseVgm(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 0x40 || bytes[0] != 'V' || bytes[1] != 'g' || bytes[2] != 'm' || bytes[3] != ' ')
        throw VgmError("not a VGM file (no 'Vgm ' signature)");
    const uint32_t version = readU32(bytes, 0x08);
    const uint32_t totalSamples = readU32(bytes, 0x18);
    // Before 1.50 the data starts at 40h. From 1.50 the field at 34h counts from 34h itself, and
    // zero there also means 40h: encodeVgm writes 4Ch, and 34h + 4Ch = 80h.
    size_t pos = 0x40;
    if (version >= 0x150) {
        const uint32_t relative = readU32(bytes, 0x34);
        if (relative != 0)
            pos = 0x34 + size_t(relative);
    }
    // Only when the data starts at 54h or later is 50h a header field rather than command bytes,
    // so only then is the clock checked.
    if (version >= 0x151 && pos >= 0x54 && readU32(bytes, 0x50) == 0)
        throw VgmError("the VGM has no YM3812 (clock at 50h is zero)");
    if (pos > bytes.size())
        throw VgmError("data offset points past the end of the file");

    RegisterLog log;
    uint64_t vgmTime = 0;
    // Every read goes through this check, so a stream with no 66h end command throws here instead
    // of reading on.
    auto need = [&](size_t n) {
        if (pos + n > bytes.size())
            throw VgmError("command data cut short at offset " + std::to_string(pos));
    };
    bool ended = false;
    while (!ended) {
        need(1);
        const uint8_t cmd = bytes[pos++];
        if (cmd == 0x5A) {
            need(2);
            log.events.push_back(RegisterEvent::write(vgmToChip(vgmTime), bytes[pos], bytes[pos + 1]));
            pos += 2;
        } else if (cmd == 0x61) {
            need(2);
            vgmTime += uint32_t(bytes[pos]) | uint32_t(bytes[pos + 1]) << 8;
            pos += 2;
        } else if (cmd == 0x62) {
            // A 60th and a 50th of a second at 44 100 Hz.
            vgmTime += 735;
        } else if (cmd == 0x63) {
            vgmTime += 882;
        } else if ((cmd & 0xF0) == 0x70) {
            // 7n waits n + 1 samples, so 70h is one sample and 7Fh sixteen; 8n waits n, so 80h
            // takes no time.
            vgmTime += (cmd & 0x0F) + 1u;
        } else if ((cmd & 0xF0) == 0x80) {
            vgmTime += cmd & 0x0F;  // YM2612 DAC byte plus a wait
        } else if (cmd == 0x66) {
            ended = true;
        } else if (cmd == 0x67) {
            // Two bytes come first, then a 32-bit size with its top bit masked off; the whole
            // block is skipped.
            need(6);
            const uint32_t size = readU32(bytes, pos + 2) & 0x7FFFFFFF;
            pos += 6;
            need(size);
            pos += size;
        } else {
            const int operands = operandBytes(cmd);
            if (operands < 0)
                throw VgmError("unknown VGM command " + std::to_string(cmd) + " at offset " + std::to_string(pos - 1));
            need(size_t(operands));
            pos += size_t(operands);
        }
    }
    // The later of the two wins, so a zero total in the header still leaves the log as long as its
    // waits.
    log.endSample = vgmToChip(std::max<uint64_t>(vgmTime, totalSamples));
    return log;
}

RegisterLog readVgm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw VgmError("cannot open " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return parseVgm(bytes);
    } catch (const VgmError& e) {
        throw VgmError(path + ": " + e.what());
    }
}

std::vector<uint8_t> encodeVgm(const RegisterLog& log) {
    std::vector<uint8_t> out(kHeaderSize, 0);
    out[0] = 'V';
    out[1] = 'g';
    out[2] = 'm';
    out[3] = ' ';
    putU32(out, 0x08, 0x151);
    putU32(out, 0x34, kHeaderSize - 0x34);
    putU32(out, 0x50, kYm3812Clock);

    uint64_t written = 0;  // VGM time reached so far
    // Emits 7n for gaps of 1 to 16 samples and otherwise 61h with at most FFFFh each: a gap of 70
    // 000 gives 61h FFFFh, then 61h 1171h. A time already passed emits nothing, so an event out of
    // order is written at the time already reached.
    auto waitUntil = [&](uint64_t vgmTime) {
        while (written < vgmTime) {
            const uint64_t left = vgmTime - written;
            if (left <= 16) {
                out.push_back(uint8_t(0x70 + left - 1));
                written += left;
            } else {
                const uint32_t n = uint32_t(std::min<uint64_t>(left, 0xFFFF));
                out.push_back(0x61);
                out.push_back(uint8_t(n));
                out.push_back(uint8_t(n >> 8));
                written += n;
            }
        }
    };
    for (const RegisterEvent& e : log.events) {
        if (e.kind != RegisterEvent::Kind::Write)
            continue;
        waitUntil(chipToVgm(e.sample));
        out.push_back(0x5A);
        out.push_back(e.reg);
        out.push_back(e.value);
    }
    // Silence after the last write is kept as a final wait.
    waitUntil(chipToVgm(log.endSample));
    out.push_back(0x66);
    // The end-of-file field counts from 04h itself, hence the size minus 4.
    putU32(out, 0x04, uint32_t(out.size() - 4));
    putU32(out, 0x18, uint32_t(written));
    return out;
}

void writeVgm(const std::string& path, const RegisterLog& log) {
    const std::vector<uint8_t> bytes = encodeVgm(log);
    std::ofstream out(path, std::ios::binary);
    if (!out)
        throw VgmError("cannot write " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw VgmError("write error on " + path);
}

}  // namespace vx
