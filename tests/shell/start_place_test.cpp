// `vorbix FILE`: the folder the tracker starts in and the DOS name it opens
// there, which must be the name the program's DOS gives that file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "shell/start_place.h"
#include "support/tracker_rig.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The bytes the program reads when it opens `dosName` in its start folder.
std::string readThroughDos(const fs::path& folder, const std::string& dosName) {
    HeadlessHost host(test::headlessConfig(folder));
    Dos& dos = host.machine().dos;
    const int handle = dos.open(dosName.c_str());
    if (handle < 0)
        return "<cannot open " + dosName + ">";
    char buffer[64] = {};
    const int32_t count = dos.read(handle, buffer, sizeof buffer);
    dos.close(handle);
    return std::string(buffer, size_t(std::max(count, 0)));
}

TEST(StartPlace, AFileOpensUnderTheNameTheProgramsDosGivesIt) {
    test::TempFolder folder;
    // Long names with one beginning get aliases that depend on their neighbours.
    const char* names[] = {"tune.vxm", "Long Song Name One.rad", "Long Song Name Two.rad", "long.song.name.sa2"};
    for (const char* name : names)
        writeFile(folder.path() / name, std::string("bytes of ") + name);
    for (const char* name : names) {
        const StartPlace place = startPlaceFor((folder.path() / name).string());
        EXPECT_EQ(place.folder, folder.path()) << name;
        ASSERT_TRUE(place.dosName.has_value()) << name;
        EXPECT_LE(place.dosName->size(), 12u) << name;
        EXPECT_EQ(readThroughDos(place.folder, *place.dosName), std::string("bytes of ") + name);
    }
}

TEST(StartPlace, AFolderIsWhereTheBrowserStartsAndNothingIsOpened) {
    test::TempFolder folder;
    fs::create_directory(folder.path() / "songs");
    const StartPlace place = startPlaceFor((folder.path() / "songs").string());
    EXPECT_EQ(place.folder, folder.path() / "songs");
    EXPECT_FALSE(place.dosName.has_value());
}

// What cannot be opened still starts the tracker, which then says so (an empty name).
TEST(StartPlace, WhatCannotBeOpenedGivesAnEmptyName) {
    test::TempFolder folder;
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.vxm").c_str(), 0600), 0);
    struct Case {
        fs::path argument;
        fs::path folder;
    };
    const Case cases[] = {
        {folder.path() / "missing.vxm", folder.path()},
        {folder.path() / "pipe.vxm", folder.path()},  // opening it could block
        {folder.path() / "no such folder" / "song.vxm", fs::current_path()},
    };
    for (const Case& c : cases) {
        const StartPlace place = startPlaceFor(c.argument.string());
        EXPECT_EQ(place.folder, c.folder) << c.argument;
        EXPECT_EQ(place.dosName, std::string()) << c.argument;
    }
}

}  // namespace
}  // namespace vx
