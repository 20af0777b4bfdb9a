#include "platform/dos_names.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>

namespace vx {
namespace {

constexpr size_t kBaseLength = 8;
constexpr size_t kExtensionLength = 3;
constexpr std::string_view kPunctuationAllowed = "!#$%&'()-@^_`{}~";

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isDotEntry(std::string_view name) {
    return name == "." || name == "..";
}

bool allShortNameCharacters(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isShortNameCharacter);
}

// The characters of a host name as they go into an alias: letters upper-cased,
// spaces and dots dropped, every other character DOS refuses (and every
// non-ASCII character, however many bytes it takes) replaced by '_'.
std::string aliasCharacters(std::string_view hostText) {
    std::string out;
    for (const char c : hostText) {
        const auto byte = uint8_t(c);
        if (c == ' ' || c == '.')
            continue;
        if (byte >= 0x80 && byte < 0xC0)
            continue;  // UTF-8 continuation: counted with its lead byte
        out += isShortNameCharacter(c) ? upper(c) : '_';
    }
    return out;
}

struct AliasParts {
    std::string base;       // full, not yet cut
    std::string extension;  // at most 3 characters, without the dot
};

AliasParts aliasParts(std::string_view hostName) {
    const size_t start = hostName.find_first_not_of('.');  // ".bashrc" is a name, not an extension
    hostName.remove_prefix(std::min(start, hostName.size()));
    const size_t dot = hostName.rfind('.');
    AliasParts parts;
    parts.base = aliasCharacters(hostName.substr(0, dot));
    if (dot != std::string_view::npos)
        parts.extension = aliasCharacters(hostName.substr(dot + 1)).substr(0, kExtensionLength);
    if (parts.base.empty())
        parts.base = "_";
    return parts;
}

std::string joinName(const std::string& base, const std::string& extension) {
    return extension.empty() ? base : base + "." + extension;
}

// FNV-1a over the host name's bytes, folded to 16 bits.
uint16_t nameHash(std::string_view hostName) {
    uint32_t hash = 2166136261u;
    for (const char c : hostName)
        hash = (hash ^ uint8_t(c)) * 16777619u;
    return uint16_t((hash >> 16) ^ hash);
}

std::string hex4(uint16_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(4, '0');
    for (int i = 3; i >= 0; --i, value >>= 4)
        out[size_t(i)] = kDigits[value & 15];
    return out;
}

}  // namespace

bool isShortNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           kPunctuationAllowed.find(c) != std::string_view::npos;
}

bool fitsShortName(std::string_view name) {
    const size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > kBaseLength || !allShortNameCharacters(base))
        return false;
    if (dot == std::string_view::npos)
        return true;
    return !extension.empty() && extension.size() <= kExtensionLength && allShortNameCharacters(extension);
}

std::string toUpperAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upper);
    return out;
}

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

std::optional<std::string> canonicalShortName(std::string_view requested) {
    if (isDotEntry(requested))
        return std::nullopt;
    const size_t dot = requested.find('.');
    const std::string_view base = requested.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : requested.substr(dot + 1);
    if (base.empty() || !allShortNameCharacters(base) || !allShortNameCharacters(extension))
        return std::nullopt;
    return joinName(toUpperAscii(base.substr(0, kBaseLength)), toUpperAscii(extension.substr(0, kExtensionLength)));
}

// How host names become DOS names, in three rounds:
//
// 1. A host name that already is a DOS name apart from its case keeps it,
//    upper-cased. When several differ only in case ("SONG.VXM", "Song.vxm"),
//    the first in byte order keeps the name (upper case sorts first) and the
//    others are treated as long names.
// 2. A long name whose alias basis (first 6 alias characters of the base, and
//    the extension) no other long name in the directory shares gets the
//    familiar "BASISX~1.EXT", unless a real name already holds that.
// 3. Long names that share a basis get "BAhhhh~1.EXT": the first 2 alias
//    characters and 4 hex digits of a hash of the whole host name. The digit
//    after "~" only goes up on the rare clash of two such names (in byte order
//    of the host names).
//
// So an alias depends only on the host name and on the names that share its
// basis: adding or removing any other file leaves it as it was. Seen for the
// first time together, two names with the same basis both take round 3.
//
// Names given before (`given`, kept by ShortNameMemory) come first of all and
// keep what they had, so these rounds only decide for names not seen before:
// a newcomer sharing the basis of an alias already given takes round 3 alone.
std::vector<std::string> shortNamesFor(const std::vector<std::string>& hostNames) {
    return shortNamesFor(hostNames, {});
}

std::vector<std::string> shortNamesFor(const std::vector<std::string>& hostNames, const GivenShortNames& given) {
    std::vector<size_t> byName(hostNames.size());
    std::iota(byName.begin(), byName.end(), size_t{0});
    std::sort(byName.begin(), byName.end(), [&](size_t a, size_t b) { return hostNames[a] < hostNames[b]; });

    std::vector<std::string> dosNames(hostNames.size());
    std::set<std::string> taken;
    for (const size_t i : byName) {
        const auto earlier = given.find(hostNames[i]);
        if (earlier != given.end() && taken.insert(earlier->second).second)
            dosNames[i] = earlier->second;
    }
    // An alias stays reserved when its file is gone; a real name is free again.
    const std::set<std::string> present(hostNames.begin(), hostNames.end());
    for (const auto& [host, dos] : given) {
        if (!present.contains(host) && dos != toUpperAscii(host))
            taken.insert(dos);
    }
    for (const size_t i : byName) {
        if (!dosNames[i].empty() || !fitsShortName(hostNames[i]))
            continue;
        std::string name = toUpperAscii(hostNames[i]);
        if (taken.insert(name).second)
            dosNames[i] = std::move(name);
    }

    std::vector<AliasParts> parts(hostNames.size());
    std::map<std::string, int> basisUsers;
    auto basisOf = [&](size_t i) { return joinName(parts[i].base.substr(0, 6), parts[i].extension); };
    for (const size_t i : byName) {
        if (!dosNames[i].empty())
            continue;
        parts[i] = aliasParts(hostNames[i]);
        ++basisUsers[basisOf(i)];
    }

    std::vector<size_t> sharedBasis;
    for (const size_t i : byName) {
        if (!dosNames[i].empty())
            continue;
        std::string alias = joinName(parts[i].base.substr(0, 6) + "~1", parts[i].extension);
        if (basisUsers[basisOf(i)] == 1 && taken.insert(alias).second) {
            dosNames[i] = std::move(alias);
        } else {
            sharedBasis.push_back(i);
        }
    }

    for (const size_t i : sharedBasis) {
        const std::string stem = parts[i].base.substr(0, 2) + hex4(nameHash(hostNames[i])) + "~";
        for (char digit = '1'; digit <= '9' && dosNames[i].empty(); ++digit) {
            std::string alias = joinName(stem + digit, parts[i].extension);
            if (taken.insert(alias).second)
                dosNames[i] = std::move(alias);
        }
        // Nine hash clashes in one directory: fall back to a tail unique by position.
        for (size_t n = 10; dosNames[i].empty(); ++n) {
            std::string tail(1, '~');
            tail += std::to_string(n);
            std::string alias = joinName(parts[i].base.substr(0, kBaseLength - tail.size()) + tail, parts[i].extension);
            if (taken.insert(alias).second)
                dosNames[i] = std::move(alias);
        }
    }
    return dosNames;
}

std::vector<std::string> ShortNameMemory::namesIn(const std::string& directoryKey,
                                                  const std::vector<std::string>& hostNames) {
    GivenShortNames& given = directories_[directoryKey];
    std::vector<std::string> dosNames = shortNamesFor(hostNames, given);
    for (size_t i = 0; i < hostNames.size(); ++i)
        given.insert_or_assign(hostNames[i], dosNames[i]);
    return dosNames;
}

std::optional<ShortNamePattern> ShortNamePattern::parse(std::string_view pattern) {
    const size_t dot = pattern.find('.');
    const std::string_view base = pattern.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    auto valid = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(),
                           [](char c) { return c == '?' || c == '*' || isShortNameCharacter(c); });
    };
    if (base.empty() || !valid(base) || !valid(extension))
        return std::nullopt;

    ShortNamePattern result;
    result.padded_.fill(' ');
    auto fill = [&](std::string_view part, size_t offset, size_t length) {
        for (size_t i = 0; i < std::min(part.size(), length); ++i) {
            if (part[i] == '*') {
                std::fill(result.padded_.begin() + long(offset + i), result.padded_.begin() + long(offset + length),
                          '?');
                return;
            }
            result.padded_[offset + i] = upper(part[i]);
        }
    };
    fill(base, 0, kBaseLength);
    fill(extension, kBaseLength, kExtensionLength);
    return result;
}

ShortNamePattern::Padded ShortNamePattern::pad(std::string_view dosName) {
    Padded padded;
    padded.fill(' ');
    // "." and ".." are all base, as in the directory itself.
    const size_t dot = isDotEntry(dosName) ? std::string_view::npos : dosName.find('.');
    const std::string_view base = dosName.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : dosName.substr(dot + 1);
    std::copy_n(base.begin(), std::min(base.size(), kBaseLength), padded.begin());
    std::copy_n(extension.begin(), std::min(extension.size(), kExtensionLength), padded.begin() + kBaseLength);
    return padded;
}

bool ShortNamePattern::matches(std::string_view dosName) const {
    const Padded name = pad(dosName);
    for (size_t i = 0; i < name.size(); ++i) {
        if (padded_[i] != '?' && padded_[i] != name[i])
            return false;
    }
    return true;
}

}  // namespace vx
