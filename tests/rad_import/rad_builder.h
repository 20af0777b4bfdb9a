#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vx::test {

// Builds small RAD files byte by byte, so each test shows what it feeds in.
struct RadInstrumentRecord {
    uint8_t number;
    std::array<uint8_t, 11> registers;
};

struct RadFileSpec {
    uint8_t version = 0x10;
    uint8_t flags = 0x06;
    std::string description;  // written (with its closing zero) when flag bit 7 is set
    std::vector<RadInstrumentRecord> instruments;
    std::vector<uint8_t> order;
    std::map<int, std::vector<uint8_t>> patterns;  // RAD pattern number -> its line data
};

inline std::vector<uint8_t> buildRad(const RadFileSpec& spec) {
    const std::string magic = "RAD by REALiTY!!";
    std::vector<uint8_t> out(magic.begin(), magic.end());
    out.push_back(spec.version);
    out.push_back(spec.flags);
    if (spec.flags & 0x80) {
        out.insert(out.end(), spec.description.begin(), spec.description.end());
        out.push_back(0);
    }
    for (const RadInstrumentRecord& r : spec.instruments) {
        out.push_back(r.number);
        out.insert(out.end(), r.registers.begin(), r.registers.end());
    }
    out.push_back(0);
    out.push_back(uint8_t(spec.order.size()));
    out.insert(out.end(), spec.order.begin(), spec.order.end());
    const size_t table = out.size();
    out.resize(out.size() + 64, 0);
    for (const auto& [number, data] : spec.patterns) {
        out[table + 2 * size_t(number)] = uint8_t(out.size());
        out[table + 2 * size_t(number) + 1] = uint8_t(out.size() >> 8);
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

}  // namespace vx::test
