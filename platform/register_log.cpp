/*
 * Reads and writes register logs as text, one event per line: "SAMPLE RR VV" in hex for a write,
 * "SAMPLE status" for a status read, and a required final "end SAMPLES". Blank lines and lines
 * starting with '#' are skipped anywhere. parseRegisterLog() tries a fast read of the canonical
 * write line first and falls back to splitting fields. Sample positions may never decrease, and
 * every error is thrown as RegisterLogError naming its line. The stream and file readers gather
 * the text and delegate, and writeRegisterLog() emits the canonical form, so its output takes the
 * fast path on reading.
 */
#include "platform/register_log.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>

namespace vx {

namespace {

// The fields of one line, as views into the text: at most three are meaningful, a fourth
// only tells that there are too many.
struct Fields {
    std::array<std::string_view, 4> field;
    size_t count = 0;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

Fields splitFields(std::string_view line) {
    Fields f;
    const char* p = line.data();
    const char* const end = p + line.size();
    // Stops at four fields: a fourth only shows there are too many, and anything after it is never
    // looked at.
    while (f.count < f.field.size()) {
        while (p != end && isBlank(*p))
            ++p;
        if (p == end)
            break;
        const char* const start = p;
        while (p != end && !isBlank(*p))
            ++p;
        f.field[f.count++] = std::string_view(start, size_t(p - start));
    }
    return f;
}

[[noreturn]] void fail(size_t lineNumber, const std::string& message) {
    throw RegisterLogError("line " + std::to_string(lineNumber) + ": " + message);
}

uint64_t parseSample(std::string_view field, size_t lineNumber) {
    uint64_t value = 0;
    bool valid = !field.empty();
    for (size_t i = 0; valid && i < field.size(); ++i) {
        // Subtracting '0' as uint8_t wraps a non-digit to above 9, so one comparison rejects it;
        // '/' gives 255.
        const uint64_t digit = uint64_t(uint8_t(field[i] - '0'));
        // Nineteen digits cannot overflow; beyond them every digit is checked.
        valid = digit <= 9 && (i < 19 || value <= (UINT64_MAX - digit) / 10);
        value = value * 10 + digit;
    }
    if (!valid)
        fail(lineNumber, "bad sample position '" + std::string(field) + "'");
    return value;
}

// 0..15 for a hex digit of either case, else 16.
unsigned hexDigit(char c) {
    const unsigned decimal = unsigned(uint8_t(c - '0'));
    if (decimal <= 9)
        return decimal;
    // OR with 0x20 lowercases letters; anything that then wraps to above 5 gets 16.
    const unsigned letter = unsigned(uint8_t((c | 0x20) - 'a'));
    return letter <= 5 ? letter + 10 : 16;
}

uint8_t parseByte(std::string_view field, size_t lineNumber, const char* what) {
    // One or two digits are accepted: "f" gives 15 and "1F" gives 31. An empty field or three or
    // more characters are rejected.
    const unsigned high = field.size() == 2 ? hexDigit(field[0]) : 0;
    const unsigned low = field.empty() ? 16 : hexDigit(field.back());
    if (field.size() > 2 || high > 15 || low > 15)
        fail(lineNumber, std::string("bad ") + what + " '" + std::string(field) + "' (want hex 00-ff)");
    return uint8_t(high * 16 + low);
}

// The canonical write line "SAMPLE RR VV" (as writeRegisterLog writes it) read straight
// from the text; false for any other line, which then takes the general path.
bool parseCanonicalWrite(std::string_view line, RegisterEvent& event) {
    const char* p = line.data();
    const char* const end = p + line.size();
    uint64_t sample = 0;
    const char* const digits = p;
    // Stops after 19 digits so the sum cannot overflow. A longer number leaves more than six
    // characters and goes to the general path, which checks it.
    while (p != end && uint8_t(*p - '0') <= 9 && p - digits < 19)
        sample = sample * 10 + uint64_t(*p++ - '0');
    // Exactly " RR VV" must follow the digits, with no trailing blank or carriage return; anything
    // else goes to the general path.
    if (p == digits || end - p != 6 || p[0] != ' ' || p[3] != ' ')
        return false;
    const unsigned r1 = hexDigit(p[1]), r0 = hexDigit(p[2]), v1 = hexDigit(p[4]), v0 = hexDigit(p[5]);
    if ((r1 | r0 | v1 | v0) > 15)
        return false;
    event = RegisterEvent::write(sample, uint8_t(r1 * 16 + r0), uint8_t(v1 * 16 + v0));
    return true;
}

}  // namespace

// Walks the text line by line in place: the only allocations are the event list's.
RegisterLog parseRegisterLog(std::string_view text) {
    RegisterLog log;
    log.events.reserve(text.size() / 10);  // a write line takes at least 8 bytes and its newline
    bool ended = false;
    uint64_t last = 0;
    size_t lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        const std::string_view line = text.substr(pos, eol - pos);
        // After a final line with no newline, pos becomes size+1 and the loop ends.
        pos = eol + 1;
        ++lineNumber;
        RegisterEvent write;
        // After 'end' the fast path is skipped, so a write there reaches the 'event after end'
        // error below.
        if (!ended && parseCanonicalWrite(line, write)) {
            if (write.sample < last)
                fail(lineNumber, "sample positions go backwards");
            last = write.sample;
            log.events.push_back(write);
            continue;
        }
        const Fields f = splitFields(line);
        // count > 0 ensures the first field is non-empty, so indexing its first character is in
        // range.
        if (f.count == 0 || f.field[0][0] == '#')
            continue;
        if (ended)
            fail(lineNumber, "event after 'end'");
        if (f.field[0] == "end") {
            if (f.count != 2)
                fail(lineNumber, "'end' takes one sample count");
            log.endSample = parseSample(f.field[1], lineNumber);
            // An end equal to the last stamp is accepted; the player applies those events once the
            // end is reached.
            if (log.endSample < last)
                fail(lineNumber, "'end' before the last event");
            ended = true;
            continue;
        }
        const uint64_t sample = parseSample(f.field[0], lineNumber);
        if (sample < last)
            fail(lineNumber, "sample positions go backwards");
        last = sample;
        // "status" is matched exactly, in lower case.
        if (f.count == 2 && f.field[1] == "status") {
            log.events.push_back(RegisterEvent::statusRead(sample));
        } else if (f.count == 3) {
            log.events.push_back(RegisterEvent::write(sample, parseByte(f.field[1], lineNumber, "register"),
                                                      parseByte(f.field[2], lineNumber, "value")));
        } else {
            fail(lineNumber, "expected 'SAMPLE REG VALUE', 'SAMPLE status' or 'end SAMPLES'");
        }
    }
    // A log without 'end' is rejected even when all its events parsed.
    if (!ended)
        throw RegisterLogError("missing final 'end SAMPLES' line");
    return log;
}

RegisterLog parseRegisterLog(std::istream& in) {
    std::ostringstream text;
    text << in.rdbuf();  // the whole text in one buffer (sets no error on an empty stream)
    if (in.bad())
        throw RegisterLogError("read error");
    return parseRegisterLog(std::string_view(text.view()));
}

RegisterLog readRegisterLog(const std::string& path) {
    // Opening at the end lets tellg() report the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        throw RegisterLogError("cannot open " + path);
    try {
        // A file of known size is read in one piece; a pipe is read as a stream.
        const std::streamoff size = in.tellg();
        // A negative size or a failed seek marks an unseekable input, which is read through the
        // stream path.
        if (size < 0 || !in.seekg(0))
            return parseRegisterLog(in);
        std::string text(size_t(size), '\0');
        if (!in.read(text.data(), size))
            throw RegisterLogError("read error");
        return parseRegisterLog(std::string_view(text));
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
        // Always two lower-case hex digits, the form parseCanonicalWrite reads directly.
        text += kHex[e.reg >> 4];
        text += kHex[e.reg & 15];
        text += ' ';
        text += kHex[e.value >> 4];
        text += kHex[e.value & 15];
        text += '\n';
    }
    text += "end " + std::to_string(log.endSample) + "\n";
    // The whole text reaches the stream in a single insertion.
    out << text;
}

void writeRegisterLog(const std::string& path, const RegisterLog& log) {
    std::ofstream out(path, std::ios::binary);
    if (!out)
        throw RegisterLogError("cannot write " + path);
    writeRegisterLog(out, log);
    // Flushing first lets a failed write show in the stream state before returning.
    out.flush();
    if (!out)
        throw RegisterLogError("write error on " + path);
}

}  // namespace vx
