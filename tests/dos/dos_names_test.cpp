/*
 * Tests for the DOS name layer. shortNamesFor must give each host name in a directory a unique 8.3
 * alias, and canonicalShortName must turn a requested name into its upper-case form or refuse it.
 * ShortNamePattern must match wildcards as DOS does, and parseDosPath must split a path into
 * drive, root flag, trailing separator and components. Where names collide, the tests check only
 * the shape of a hashed alias, since they fix no hash digits. Aliases must also not depend on
 * listing order or on unrelated files, and must stay unique among thousands of look-alikes.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "platform/dos_names.h"
#include "platform/dos_path.h"

namespace vx {
namespace {

// Pairs each host name with the alias at the same index, so shortNamesFor must return one name per
// input in input order; a repeated host name would keep only its last alias.
std::map<std::string, std::string> shortNameMap(const std::vector<std::string>& hostNames) {
    const std::vector<std::string> dosNames = shortNamesFor(hostNames);
    std::map<std::string, std::string> map;
    for (size_t i = 0; i < hostNames.size(); ++i)
        map[hostNames[i]] = dosNames[i];
    return map;
}

// "BAhhhh~1.EXT": two alias characters, four hex digits of the name's hash.
bool isHashedAlias(const std::string& name, std::string_view start, std::string_view extension) {
    const std::string expectedTail = "~1." + std::string(extension);
    // Six characters must come before the tail, two from start and four hex digits; with extension
    // VXM the tail ~1.VXM has six, so the whole name must be twelve long.
    if (name.size() != 6 + expectedTail.size() || name.compare(0, 2, start) != 0)
        return false;
    const bool hex =
        std::all_of(name.begin() + 2, name.begin() + 6, [](char c) { return std::isxdigit(c) && !std::islower(c); });
    return hex && name.compare(6, std::string::npos, expectedTail) == 0;
}

struct NameCase {
    const char* host;
    const char* dos;
};

TEST(ShortNames, HostNameAloneInItsDirectory) {
    const NameCase cases[] = {
        {"song.vxm", "SONG.VXM"},  // fits: only the case changes
        {"SONG.VXM", "SONG.VXM"},
        {"Readme", "README"},
        {"x~1.a", "X~1.A"},                    // a tilde is an ordinary DOS character
        {"verylongname.vxm", "VERYLO~1.VXM"},  // base too long
        {"my song.vxm", "MYSONG~1.VXM"},       // spaces are dropped
        {"tune.final.rad", "TUNEFI~1.RAD"},    // extension from the last dot
        {"song.vxmz", "SONG~1.VXM"},           // extension too long
        {"a+b=c.ins", "A_B_C~1.INS"},          // characters DOS forbids become '_'
        {"m\xC3\xBCsik.hsc", "M_SIK~1.HSC"},   // one '_' per non-ASCII character, not per byte
        {".bashrc", "BASHRC~1"},               // leading dots are no extension
        {"song.", "SONG~1"},                   // a trailing dot does not fit
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "__~1.TXT"},
    };
    // Each host name is given alone, so no other name can push it to a hashed alias.
    for (const auto& c : cases) {
        EXPECT_EQ(shortNamesFor({c.host}), std::vector<std::string>{c.dos}) << c.host;
    }
}

TEST(ShortNames, NamesThatDifferOnlyInCaseGetDistinctNames) {
    const auto names = shortNameMap({"Song.vxm", "SONG.VXM", "song.vxm"});
    EXPECT_EQ(names.at("SONG.VXM"), "SONG.VXM");  // upper case sorts first and keeps the name
    EXPECT_NE(names.at("Song.vxm"), names.at("song.vxm"));
    // Both names that lose the plain SONG.VXM must still differ from each other, so their aliases
    // carry a hash.
    for (const char* loser : {"Song.vxm", "song.vxm"}) {
        EXPECT_TRUE(isHashedAlias(names.at(loser), "SO", "VXM")) << names.at(loser);
    }
}

TEST(ShortNames, NamesSharingAnAliasBasisGetHashedTails) {
    // Both My Song names reduce to the same basis, and verylongname.vxm would take VERYLO~1.VXM if
    // a real file did not already hold it.
    const auto names = shortNameMap({"My Song One.vxm", "My Song Two.vxm", "verylongname.vxm", "VERYLO~1.VXM"});
    EXPECT_TRUE(isHashedAlias(names.at("My Song One.vxm"), "MY", "VXM")) << names.at("My Song One.vxm");
    EXPECT_TRUE(isHashedAlias(names.at("My Song Two.vxm"), "MY", "VXM")) << names.at("My Song Two.vxm");
    EXPECT_NE(names.at("My Song One.vxm"), names.at("My Song Two.vxm"));
    // A real file already called VERYLO~1.VXM keeps that name; the long one steps aside.
    EXPECT_EQ(names.at("VERYLO~1.VXM"), "VERYLO~1.VXM");
    EXPECT_TRUE(isHashedAlias(names.at("verylongname.vxm"), "VE", "VXM")) << names.at("verylongname.vxm");
}

TEST(ShortNames, AliasesDoNotDependOnListingOrderOrUnrelatedFiles) {
    const std::vector<std::string> directory = {
        "My Song One.vxm",         "My Song Two.vxm", "Bass line (final).ins", "song.vxm", "Song.vxm", "notes.txt",
        "a very long folder name", "x.y.z",           "\xC3\xA9t\xC3\xA9.rad",
    };
    // The aliases of the original directory are the reference for both checks below.
    const auto before = shortNameMap(directory);

    std::vector<std::string> shuffled = directory;
    // A fixed seed keeps the shuffled order the same on every run.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    EXPECT_EQ(shortNameMap(shuffled), before);

    // Files whose names share no alias basis with the ones above.
    std::vector<std::string> grown = directory;
    for (const char* added : {"Another long name.vxm", "zzz.vxm", "Drums & more.ins", "AAAAAAAA.AAA", "QQ.tune.rad"}) {
        grown.push_back(added);
    }
    const auto after = shortNameMap(grown);
    // Every old host name is looked up in the grown directory's map and must keep its old alias.
    for (const auto& [host, dos] : before)
        EXPECT_EQ(after.at(host), dos) << host;
}

TEST(ShortNames, StayUniqueInALargeDirectoryOfLookAlikes) {
    std::vector<std::string> hostNames;
    // 2000 names that differ only in their number, so almost all of them need hashed aliases.
    for (int i = 0; i < 2000; ++i)
        hostNames.push_back("Track number " + std::to_string(i) + ".vxm");
    for (int i = 0; i < 50; ++i)
        hostNames.push_back("TR" + std::to_string(i) + "~1.VXM");  // real names in the alias space
    const auto dosNames = shortNamesFor(hostNames);
    // A set as large as the input proves no two aliases coincide.
    EXPECT_EQ(std::set<std::string>(dosNames.begin(), dosNames.end()).size(), hostNames.size());
    for (const std::string& name : dosNames) {
        EXPECT_TRUE(canonicalShortName(name).has_value()) << name;  // every alias is a valid DOS name
        EXPECT_EQ(canonicalShortName(name).value_or(""), name);
    }
}

TEST(ShortNames, CanonicalFormOfRequestedNames) {
    // nullopt marks a refused name; the others show the form it takes, with base and extension cut
    // to eight and three characters rather than refused.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"song.vxm", "SONG.VXM"},
        {"Sub", "SUB"},
        {"mylong~1.vxm", "MYLONG~1.VXM"},
        {"verylongname.vxm", "VERYLONG.VXM"},  // DOS cuts, it does not refuse
        {"a.text", "A.TEX"},
        {"song.", "SONG"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {".vxm", std::nullopt},
        {"a.b.c", std::nullopt},
        {"a*.vxm", std::nullopt},
        {"a?.vxm", std::nullopt},
        {"my song.vxm", std::nullopt},
        {"a+b", std::nullopt},
        {"\xC3\xA9.vxm", std::nullopt},
    };
    for (const auto& [requested, canonical] : cases)
        EXPECT_EQ(canonicalShortName(requested), canonical) << requested;
}

TEST(ShortNames, PatternsMatchAsDosDoes) {
    // Each case is a pattern, a name, and whether the name must match; every pattern here must
    // parse.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"*.*", "SONG.VXM", true},
        {"*.*", "README", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*.VXM", "SONG.VXM", true},
        {"*.VXM", "SONG.RAD", false},
        {"s*.vxm", "SONG.VXM", true},  // patterns are upper-cased
        {"S?NG.*", "SONG.VXM", true},
        {"S?NG.*", "SING", true},
        {"SONG?.VXM", "SONG.VXM", true},  // '?' also matches a missing character
        {"SO*G.VXM", "SOMG.VXM", true},   // everything after '*' in the base is ignored
        {"*", "README", true},
        {"*", "SONG.VXM", false},  // no extension in the pattern: none in the name
        {"SONG.VXM", "SONG.VX", false},
    };
    for (const auto& [pattern, name, matches] : cases) {
        const auto parsed = ShortNamePattern::parse(pattern);
        ASSERT_TRUE(parsed) << pattern;
        EXPECT_EQ(parsed->matches(name), matches) << pattern << " vs " << name;
    }
    // An empty pattern, one with no base, one with a space and one with a pipe character do not
    // parse.
    for (const char* invalid : {"", ".VXM", "a b.*", "a|b"})
        EXPECT_FALSE(ShortNamePattern::parse(invalid)) << invalid;
}

TEST(DosPaths, SplitsDrivesSeparatorsAndComponents) {
    // Both separators are accepted, and .. stays a component rather than being resolved here.
    const auto path = parseDosPath("c:\\Home/alice\\..\\MUSIC\\");
    ASSERT_TRUE(path);
    // The drive counts from 0 for A:, so c: gives 2.
    EXPECT_EQ(path->drive, std::optional<uint8_t>(2));
    EXPECT_TRUE(path->fromRoot);
    EXPECT_TRUE(path->endsWithSeparator);
    EXPECT_EQ(path->components, (std::vector<std::string>{"Home", "alice", "..", "MUSIC"}));

    const auto relative = parseDosPath("music/song.vxm");
    ASSERT_TRUE(relative);
    EXPECT_FALSE(relative->drive);
    EXPECT_FALSE(relative->fromRoot);
    EXPECT_EQ(relative->components, (std::vector<std::string>{"music", "song.vxm"}));

    // A drive alone, a lone backslash, or a drive with a backslash all parse with no components.
    for (const char* driveOnly : {"D:", "\\", "E:\\"}) {
        const auto parsed = parseDosPath(driveOnly);
        ASSERT_TRUE(parsed) << driveOnly;
        EXPECT_TRUE(parsed->components.empty()) << driveOnly;
    }
}

TEST(DosPaths, RefusesWhatCouldMeanSomethingElseOnTheHost) {
    using namespace std::string_view_literals;
    // These are refused: doubled separators, a path starting with two backslashes, an empty path,
    // a digit or repeated drive, a three-dot component, and embedded NUL or control bytes.
    for (const std::string_view path : {"A\\\\B"sv, "\\\\server"sv, "C:\\\\"sv, ""sv, "1:\\X"sv, "A:B:C"sv,
                                        "X\\...\\Y"sv, "song\0.vxm"sv, "so\x01ng"sv, "MUSIC\\\\"sv}) {
        EXPECT_FALSE(parseDosPath(path)) << path;
    }
}

}  // namespace
}  // namespace vx
