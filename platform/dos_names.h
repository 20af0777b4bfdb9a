#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// DOS file names ("8.3" names): a base of 1 to 8 characters, optionally a dot
// and an extension of 1 to 3, upper case, and only characters DOS accepts.

// Whether DOS accepts `c` in a file name (lower-case letters count, as DOS upper-cases them).
bool isShortNameCharacter(char c);

// Whether a host name is a DOS name apart from its case: "song.vxm" is, "my song.vxm" is not.
bool fitsShortName(std::string_view hostName);

std::string toUpperAscii(std::string_view text);
std::string toLowerAscii(std::string_view text);

// A name as a program gives it to DOS, in the form the directory stores it:
// upper case, base cut to 8 characters and extension to 3 as DOS does.
// Nothing when the name holds a character DOS refuses (wildcards included),
// a second dot, no base, or is "." or "..".
std::optional<std::string> canonicalShortName(std::string_view requested);

// The DOS names of all entries of one host directory, in the order given.
// Unique within the directory and independent of the order of `hostNames`.
std::vector<std::string> shortNamesFor(const std::vector<std::string>& hostNames);

// DOS names given earlier in one directory: host name -> DOS name.
using GivenShortNames = std::map<std::string, std::string>;

// The same, where names given earlier stay: a host name in `given` keeps its
// DOS name, and an alias given to a host name that is gone is given to no
// other (a real name that fits DOS is free again once its file is gone).
std::vector<std::string> shortNamesFor(const std::vector<std::string>& hostNames, const GivenShortNames& given);

// Every DOS name this program has seen given, per host directory, for the
// whole run: once an alias has named a file it names that file for as long
// as the file keeps its host name, whatever is added beside it, and no other.
class ShortNameMemory {
  public:
    // The DOS names of the entries of the directory `directoryKey` stands
    // for (the same key for every path that leads to it), remembered.
    std::vector<std::string> namesIn(const std::string& directoryKey, const std::vector<std::string>& hostNames);

  private:
    std::map<std::string, GivenShortNames> directories_;
};

// A search pattern such as "*.*" or "SONG?.V*", compared the way DOS does:
// both sides padded to 8 + 3 characters, '?' matching any one (or a missing) character,
// '*' standing for '?' up to the end of the base or the extension.
class ShortNamePattern {
  public:
    static std::optional<ShortNamePattern> parse(std::string_view pattern);
    bool matches(std::string_view dosName) const;

  private:
    using Padded = std::array<char, 11>;
    static Padded pad(std::string_view dosName);
    Padded padded_{};
};

}  // namespace vx
