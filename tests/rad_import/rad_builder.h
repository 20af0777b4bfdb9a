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

struct RadFilePlan {
    uint8_t version = 0x10;
    uint8_t flags = 0x06;
    std::string description;  // written (with its closing zero) when flag bit 7 is set
    std::vector<RadInstrumentRecord> instruments;
    std::vector<uint8_t> order;
    std::map<int, std::vector<uint8_t>> patterns;  // RAD pattern number -> its line data
};

inline std::vector<uint8_t> buildRad(const RadFilePlan& plan) {
    const std::string magic = "RAD by REALiTY!!";
    std::vector<uint8_t> out(magic.begin(), magic.end());
    out.push_back(plan.version);
    out.push_back(plan.flags);
    if (plan.flags & 0x80) {
        out.insert(out.end(), plan.description.begin(), plan.description.end());
        out.push_back(0);
    }
    for (const RadInstrumentRecord& r : plan.instruments) {
        out.push_back(r.number);
        out.insert(out.end(), r.registers.begin(), r.registers.end());
    }
    out.push_back(0);
    out.push_back(uint8_t(plan.order.size()));
    out.insert(out.end(), plan.order.begin(), plan.order.end());
    const size_t table = out.size();
    out.resize(out.size() + 64, 0);
    for (const auto& [number, data] : plan.patterns) {
        out[table + 2 * size_t(number)] = uint8_t(out.size());
        out[table + 2 * size_t(number) + 1] = uint8_t(out.size() >> 8);
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

}  // namespace vx::test
