/*
 * Checks the DOS directory search: findFirst and findNext fill the fixture's record, whose raw
 * bytes are read at the classic offsets. Helpers list DOS names, follow the attribute mask and
 * pattern, and read files through DOS to see which host file a name reaches. Further cases cover
 * dot entries, hidden, system and directory entries, patterns, aliases that stay stable as files
 * come and go, and directory links.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>

#include "dos/dos_fixture.h"

namespace vx::test {
namespace {

using DosSearching = DosOnTempFolder;

// Little-endian read, low byte first: bytes 0x34, 0x12 give 0x1234.
uint16_t u16At(const uint8_t* bytes, size_t offset) {
    return uint16_t(bytes[offset] | bytes[offset + 1] << 8);
}
// Two little-endian halves, the one at the lower offset being the low half.
uint32_t u32At(const uint8_t* bytes, size_t offset) {
    return u16At(bytes, offset) | uint32_t(u16At(bytes, offset + 2)) << 16;
}

TEST_F(DosSearching, FillsTheClassicRecordLayout) {
    // 70000 bytes does not fit in 16 bits, so the size at 0x1A must be stored as the full 32-bit
    // value.
    const fs::path song = folder.file("song.vxm", std::string(70000, 'x'));
    std::tm local{};
    local.tm_year = 2021 - 1900;
    local.tm_mon = 6 - 1;
    local.tm_mday = 15;
    local.tm_hour = 13;
    local.tm_min = 45;
    local.tm_sec = 31;
    // A value of -1 lets mktime decide daylight saving, so the host stamp reads back as this local
    // time.
    local.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, song.c_str(), times, 0), 0);

    uint8_t bytes[sizeof(SearchRecord)];
    // With the record filled with 0xAA, the checked fields cannot pass by being left at zero;
    // findFirst has to write them.
    std::memset(&record, 0xAA, sizeof record);
    // 0x16 asks for hidden, system and directory entries as well as plain files.
    ASSERT_TRUE(dos->findFirst("*.*", 0x16));
    std::memcpy(bytes, &record, sizeof bytes);
    EXPECT_EQ(bytes[0x15], dos_attribute::kArchive);
    // The DOS time word is hour << 11 | minute << 5 | seconds / 2, so 31 seconds is stored as 15
    // two-second units.
    EXPECT_EQ(u16At(bytes, 0x16), 13 << 11 | 45 << 5 | 31 / 2);
    // The DOS date word is (year - 1980) << 9 | month << 5 | day.
    EXPECT_EQ(u16At(bytes, 0x18), (2021 - 1980) << 9 | 6 << 5 | 15);
    EXPECT_EQ(u32At(bytes, 0x1A), 70000u);
    EXPECT_EQ(std::memcmp(bytes + 0x1E, "SONG.VXM\0", 9), 0);
    EXPECT_FALSE(dos->findNext());
    EXPECT_FALSE(dos->findNext());  // stays at "no more"
}

// The drive's root lists no dot entries. Inside MUSIC, the default search lists . and .. first,
// both flagged as directories, and an attribute mask of 0 drops them.
TEST_F(DosSearching, DotEntriesOnlyInSubdirectoriesAndOnlyWhenDirectoriesAreAsked) {
    folder.file("Music/song.vxm");
    EXPECT_EQ(names(), (std::vector<std::string>{"MUSIC"}));
    ASSERT_TRUE(dos->changeDirectory("MUSIC"));
    const auto found = search();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].first, ".");
    EXPECT_EQ(found[1].first, "..");
    EXPECT_EQ(found[2].first, "SONG.VXM");
    EXPECT_EQ(found[0].second.attribute & dos_attribute::kDirectory, dos_attribute::kDirectory);
    EXPECT_EQ(found[1].second.attribute & dos_attribute::kDirectory, dos_attribute::kDirectory);
    EXPECT_EQ(names("*.*", 0), (std::vector<std::string>{"SONG.VXM"}));
}

// The host name with a leading dot counts as hidden and gets an alias. The named pipe counts as
// system. Asking for read-only adds nothing, and asking for the volume label returns no entries.
TEST_F(DosSearching, HiddenSystemAndDirectoryEntriesOnlyWhenAsked) {
    folder.file("plain.vxm");
    folder.file(".hidden.vxm");
    folder.folder("dir");
    ASSERT_EQ(mkfifo((folder.path() / "pipe").c_str(), 0600), 0);
    const std::pair<uint8_t, std::set<std::string>> cases[] = {
        {0x00, {"PLAIN.VXM"}},
        {dos_attribute::kReadOnly, {"PLAIN.VXM"}},
        {dos_attribute::kHidden, {"PLAIN.VXM", "HIDDEN~1.VXM"}},
        {dos_attribute::kSystem, {"PLAIN.VXM", "PIPE"}},
        {dos_attribute::kDirectory, {"PLAIN.VXM", "DIR"}},
        {0x16, {"PLAIN.VXM", "HIDDEN~1.VXM", "PIPE", "DIR"}},
        {dos_attribute::kVolumeLabel, {}},
    };
    for (const auto& [attributes, expected] : cases) {
        const auto found = names("*.*", attributes);
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), expected) << int(attributes);
    }
}

// "*" matches only names without an extension, "?.*" matches one-letter base names of any
// extension, and a drive prefix is accepted in the pattern.
TEST_F(DosSearching, PatternsSelectEntries) {
    for (const char* name : {"a.vxm", "b.rad", "readme", "c.vxm"})
        folder.file(name);
    const std::pair<const char*, std::set<std::string>> cases[] = {
        {"*.VXM", {"A.VXM", "C.VXM"}}, {"*", {"README"}}, {"?.*", {"A.VXM", "B.RAD", "C.VXM"}},
        {"C:\\*.RAD", {"B.RAD"}},      {"*.INS", {}},
    };
    for (const auto& [pattern, expected] : cases) {
        const auto found = names(pattern);
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), expected) << pattern;
    }
    EXPECT_FALSE(dos->findFirst("NOSUCH\\*.*", 0x16));
    EXPECT_FALSE(dos->findNext());  // a failed find first ends the earlier search too
}

// The set includes case twins and a name with several dots. Each DOS name has to open the same
// host file on a second listing and after new names arrive.
TEST_F(DosSearching, AliasesStayWhenListedAgainAndWhenFilesAreAdded) {
    for (const char* name : {"My Long Song Name.vxm", "Another Song.rad", "song.vxm", "Song.vxm", "x.y.z.ins"})
        folder.file(name);
    // DOS name -> the host file it opens.
    auto mapping = [&] {
        std::map<std::string, std::string> result;
        for (const std::string& name : names())
            result[name] = readThroughDos(name).value_or("<does not open>");
        return result;
    };
    const auto first = mapping();
    EXPECT_EQ(mapping(), first);
    for (const char* name : {"Zebra crossing.vxm", "a.vxm", "Yet Another Tune.hsc"})
        folder.file(name);
    const auto later = mapping();
    for (const auto& [dosName, host] : first)
        EXPECT_EQ(later.at(dosName), host) << dosName;
}

// Names whose aliases would be made alike (the same first six letters, the
// same extension, a case twin) arrive after the first was listed.
TEST_F(DosSearching, AnAliasOnceListedKeepsNamingItsFileWhileTheFileKeepsItsName) {
    folder.file("My Song.vxm");
    folder.file("Song.vxm");
    const auto first = names();
    // Adding host files literally named like these aliases must not take the aliases away; the new
    // files get other DOS names, giving six distinct names.
    ASSERT_EQ(std::set<std::string>(first.begin(), first.end()), (std::set<std::string>{"MYSONG~1.VXM", "SONG.VXM"}));
    for (const char* name : {"My Songbook.vxm", "My Song 2.vxm", "MYSONG~1.VXM", "SONG.VXM"})
        folder.file(name);
    const auto later = names();
    EXPECT_EQ(std::set<std::string>(later.begin(), later.end()).size(), 6u);  // all distinct
    EXPECT_EQ(readThroughDos("MYSONG~1.VXM"), "My Song.vxm");
    // Alias lookup ignores case.
    EXPECT_EQ(readThroughDos("Mysong~1.vxm"), "My Song.vxm");
    EXPECT_EQ(readThroughDos("SONG.VXM"), "Song.vxm");

    // Saving to the alias replaces that very file.
    const int handle = dos->createReplacement("Mysong~1.vxm");
    // Handles 0 to 4 are the standard DOS handles, so a file handle starts at 5.
    ASSERT_GE(handle, 5);
    ASSERT_EQ(dos->write(handle, "saved", 5), 5);
    ASSERT_TRUE(dos->commitReplacement(handle));
    EXPECT_EQ(folder.read("My Song.vxm"), "saved");
    EXPECT_EQ(folder.hostNames(), (std::set<std::string>{"My Song.vxm", "Song.vxm", "My Songbook.vxm", "My Song 2.vxm",
                                                         "MYSONG~1.VXM", "SONG.VXM"}));

    // Once the file is gone its alias names no other file.
    fs::remove(folder.path() / "My Song.vxm");
    fs::remove(folder.path() / "SONG.VXM");
    folder.file("My Songs.vxm");
    folder.file("song.VXM");
    // The alias of the removed file is not handed to My Songs.vxm, and SONG.VXM keeps naming
    // Song.vxm even after the host file literally called SONG.VXM is gone.
    EXPECT_FALSE(readThroughDos("MYSONG~1.VXM"));
    const auto after = names();
    EXPECT_EQ(std::count(after.begin(), after.end(), "MYSONG~1.VXM"), 0);
    EXPECT_EQ(readThroughDos("SONG.VXM"), "Song.vxm");  // still the file it named first
}

// A directory link is listed as a plain directory and entered like one, while a link to a missing
// target is left out of the listing.
TEST_F(DosSearching, FollowsLinkedDirectoriesAndSkipsDanglingLinks) {
    TempFolder elsewhere;
    elsewhere.file("away.vxm");
    fs::create_directory_symlink(elsewhere.path(), folder.path() / "linked");
    fs::create_symlink(folder.path() / "nowhere", folder.path() / "broken");
    const auto found = search();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, "LINKED");
    EXPECT_EQ(found[0].second.attribute, dos_attribute::kDirectory);
    ASSERT_TRUE(dos->changeDirectory("LINKED"));
    EXPECT_EQ(names(), (std::vector<std::string>{".", "..", "AWAY.VXM"}));
    EXPECT_EQ(currentDirectory(), "LINKED");
    ASSERT_TRUE(dos->changeDirectory(".."));
    EXPECT_EQ(currentDirectory(), "");  // back on the drive, not in the link's real parent
}

}  // namespace
}  // namespace vx::test
