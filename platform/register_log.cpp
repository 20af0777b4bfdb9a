#include "platform/register_log.h"

#include <charconv>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>

namespace vx {

namespace {

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

[[noreturn]] void fail(size_t lineNumber, const std::string& message) {
    throw RegisterLogError("line " + std::to_string(lineNumber) + ": " + message);
}

uint64_t parseSample(std::string_view field, size_t lineNumber) {
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, 10);
    if (ec != std::errc{} || end != field.data() + field.size())
        fail(lineNumber, "bad sample position '" + std::string(field) + "'");
    return value;
}

uint8_t parseByte(std::string_view field, size_t lineNumber, const char* what) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, 16);
    if (field.size() > 2 || ec != std::errc{} || end != field.data() + field.size() || value > 0xFF)
        fail(lineNumber, std::string("bad ") + what + " '" + std::string(field) + "' (want hex 00-ff)");
    return uint8_t(value);
}

}  // namespace

RegisterLog parseRegisterLog(std::istream& in) {
    RegisterLog log;
    bool ended = false;
    uint64_t last = 0;
    std::string line;
    size_t lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const auto fields = splitFields(line);
        if (fields.empty() || fields[0][0] == '#')
            continue;
        if (ended)
            fail(lineNumber, "event after 'end'");
        if (fields[0] == "end") {
            if (fields.size() != 2)
                fail(lineNumber, "'end' takes one sample count");
            log.endSample = parseSample(fields[1], lineNumber);
            if (log.endSample < last)
                fail(lineNumber, "'end' before the last event");
            ended = true;
            continue;
        }
        const uint64_t sample = parseSample(fields[0], lineNumber);
        if (sample < last)
            fail(lineNumber, "sample positions go backwards");
        last = sample;
        if (fields.size() == 2 && fields[1] == "status") {
            log.events.push_back(RegisterEvent::statusRead(sample));
        } else if (fields.size() == 3) {
            log.events.push_back(RegisterEvent::write(sample, parseByte(fields[1], lineNumber, "register"),
                                                      parseByte(fields[2], lineNumber, "value")));
        } else {
            fail(lineNumber, "expected 'SAMPLE REG VALUE', 'SAMPLE status' or 'end SAMPLES'");
        }
    }
    if (in.bad())
        throw RegisterLogError("read error");
    if (!ended)
        throw RegisterLogError("missing final 'end SAMPLES' line");
    return log;
}

RegisterLog readRegisterLog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw RegisterLogError("cannot open " + path);
    try {
        return parseRegisterLog(in);
    } catch (const RegisterLogError& e) {
        throw RegisterLogError(path + ": " + e.what());
    }
}

void writeRegisterLog(std::ostream& out, const RegisterLog& log) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(log.events.size() * 14 + 16);
    for (const RegisterEvent& e : log.events) {
        text += std::to_string(e.sample);
        if (e.kind == RegisterEvent::Kind::StatusRead) {
            text += " status\n";
            continue;
        }
        text += ' ';
        text += kHex[e.reg >> 4];
        text += kHex[e.reg & 15];
        text += ' ';
        text += kHex[e.value >> 4];
        text += kHex[e.value & 15];
        text += '\n';
    }
    text += "end " + std::to_string(log.endSample) + "\n";
    out << text;
}

void writeRegisterLog(const std::string& path, const RegisterLog& log) {
    std::ofstream out(path, std::ios::binary);
    if (!out)
        throw RegisterLogError("cannot write " + path);
    writeRegisterLog(out, log);
    out.flush();
    if (!out)
        throw RegisterLogError("write error on " + path);
}

}  // namespace vx
