#include "files/instrument_format.h"

#include <algorithm>
#include <cstring>

namespace vx {
namespace {

// Where each register byte of an instrument (in its own order) sits in a file.
using RegisterOffsets = std::array<uint8_t, kInstrumentRegisterCount>;

//                                          mod20 mod40 mod60 mod80 modE0 car20 car40 car60 car80 carE0 C0
constexpr RegisterOffsets kOwnOffsets = {{0, 2, 4, 6, 8, 1, 3, 5, 7, 9, 10}};
constexpr RegisterOffsets kAieOffsets = {{33, 31, 24, 26, 28, 32, 30, 23, 25, 27, 29}};
constexpr size_t kScriRegisterStart = 16;  // the own layout, moved up

constexpr size_t kAieMarkerOffset = 20;
constexpr char kAieMarker[] = "AIE";
constexpr size_t kAieBytes = 34;
constexpr size_t kScriMarkerOffset = 76;
constexpr char kScriMarker[] = "SCRI";
constexpr size_t kScriBytes = 80;
constexpr uint8_t kReleaseNibble = 0x0F;  // stored inverted in the 80h bytes of SCRI files

bool hasMarker(std::span<const uint8_t> file, size_t offset, const char* marker) {
    const size_t length = std::strlen(marker);
    return file.size() >= offset + length && std::memcmp(file.data() + offset, marker, length) == 0;
}

// The first `count` bytes of the file, zeros where it ends early.
std::array<uint8_t, kInstrumentFileReadLimit> firstBytes(std::span<const uint8_t> file, size_t count) {
    std::array<uint8_t, kInstrumentFileReadLimit> bytes{};
    std::copy_n(file.begin(), std::min({count, file.size(), bytes.size()}), bytes.begin());
    return bytes;
}

void takeRegisters(const uint8_t* bytes, const RegisterOffsets& offsets, uint8_t* registers) {
    for (int r = 0; r < kInstrumentRegisterCount; ++r)
        registers[r] = bytes[offsets[r]];
}

}  // namespace

InstrumentFileImage encodeInstrumentFile(const Instrument& instrument) {
    InstrumentFileImage image{};  // the last byte stays zero
    for (int r = 0; r < kInstrumentRegisterCount; ++r)
        image[kOwnOffsets[r]] = instrument.registers[r];
    return image;
}

InstrumentFileContents decodeInstrumentFile(std::span<const uint8_t> file) {
    InstrumentFileContents contents;
    if (hasMarker(file, kAieMarkerOffset, kAieMarker)) {
        contents.layout = InstrumentFileLayout::aie;
        takeRegisters(firstBytes(file, kAieBytes).data(), kAieOffsets, contents.registers);
        return contents;
    }
    const auto bytes = firstBytes(file, kScriBytes);
    if (hasMarker(file, kScriMarkerOffset, kScriMarker)) {
        contents.layout = InstrumentFileLayout::scri;
        takeRegisters(bytes.data() + kScriRegisterStart, kOwnOffsets, contents.registers);
        contents.registers[kMod80] ^= kReleaseNibble;
        contents.registers[kCar80] ^= kReleaseNibble;
        return contents;
    }
    takeRegisters(bytes.data(), kOwnOffsets, contents.registers);
    return contents;
}

}  // namespace vx
