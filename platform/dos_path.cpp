/*
 * Splits a DOS path string into an optional drive, a from-root flag, a trailing-separator flag and
 * its components, and refuses control characters, empty components, stray colons and dot-only
 * names.
 */
#include "platform/dos_path.h"

#include <algorithm>

namespace vx {
namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isAcceptableComponent(std::string_view component) {
    if (component.empty())
        return false;
    if (component.find(':') != std::string_view::npos)
        return false;
    const bool onlyDots = component.find_first_not_of('.') == std::string_view::npos;
    // A component with any non-dot character passes ("A.B", ".X"); of the dot-only ones, only "."
    // and ".." are kept, so "..." is refused.
    return !onlyDots || component == "." || component == "..";
}

}  // namespace

std::optional<DosPath> parseDosPath(std::string_view path) {
    if (std::any_of(path.begin(), path.end(), [](char c) { return uint8_t(c) < 0x20 || c == 0x7F; }))
        return std::nullopt;

    DosPath result;
    if (path.size() >= 2 && path[1] == ':') {
        if (!isLetter(path[0]))
            return std::nullopt;
        // Setting bit 0x20 lower-cases an ASCII letter, so "C:" and "c:" both give drive 2.
        result.drive = uint8_t((path[0] | 0x20) - 'a');
        path.remove_prefix(2);
    }
    if (!path.empty() && isSeparator(path.front())) {
        result.fromRoot = true;
        path.remove_prefix(1);
    }
    if (!path.empty() && isSeparator(path.back())) {
        result.endsWithSeparator = true;
        path.remove_suffix(1);
    }
    if (path.empty()) {
        // "C:", "\" and "C:\" name a directory; "" and "C:\\" name nothing.
        if (result.endsWithSeparator)
            return std::nullopt;
        if (!result.drive && !result.fromRoot)
            return std::nullopt;
        return result;
    }
    // Leading and trailing separators are already stripped, so an empty component can only come
    // from doubled separators: "A\\B" yields "A", then "" and is refused.
    while (true) {
        const auto end = std::find_if(path.begin(), path.end(), isSeparator);
        const std::string_view component = path.substr(0, size_t(end - path.begin()));
        if (!isAcceptableComponent(component))
            return std::nullopt;
        result.components.emplace_back(component);
        if (end == path.end())
            break;
        path.remove_prefix(component.size() + 1);
    }
    return result;
}

}  // namespace vx
