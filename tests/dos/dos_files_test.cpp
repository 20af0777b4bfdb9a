/*
 * Tests for file access through Dos on a temporary C: folder. Each listed short name must open the
 * host file it stands for, and names must resolve whatever their case, separators and drive
 * prefix. Create must truncate existing files, make new lower-case files and refuse invalid names
 * without touching the host. Read, write and seek are checked at the end of a file, on a full disk
 * and after close. Pipes and sockets must be refused without blocking, and handles run out after
 * 15 and are reused.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <map>

#include "dos/dos_fixture.h"
#include "support/file_size_limit.h"

namespace vx::test {
namespace {

using DosFiles = DosOnTempFolder;

TEST_F(DosFiles, EveryListedNameOpensTheFileItStandsFor) {
    // Each file holds its own host name, so what opens tells which file it was.
    for (const char* name : {"song.vxm", "Song.vxm", "My Long Song Name.vxm", "My Long Song Name 2.vxm",
                             "tune.final.rad", "m\xC3\xBCsik.ins", "a+b.ins", "UPPER.HSC", "Sub Folder/inner.vxm"}) {
        folder.file(name);
    }
    std::set<std::string> opened;
    // Directories come back in the same search as files. For the one subfolder the test steps in,
    // reads the last name listed there, and steps back out.
    for (const auto& [dosName, entry] : search()) {
        if (entry.attribute & dos_attribute::kDirectory) {
            EXPECT_TRUE(dos->changeDirectory(dosName.c_str())) << dosName;
            EXPECT_EQ(readThroughDos(names().back()), "inner.vxm");
            EXPECT_TRUE(dos->changeDirectory(".."));
            continue;
        }
        const auto content = readThroughDos(dosName);
        ASSERT_TRUE(content) << dosName;
        // insert fails when the same content was already seen, which would mean two short names
        // lead to one host file.
        EXPECT_TRUE(opened.insert(*content).second) << dosName << " opens a file already opened by another name";
    }
    // The subfolder's file is checked on its own above, so only the eight top-level files are
    // expected here.
    EXPECT_EQ(opened, (std::set<std::string>{"song.vxm", "Song.vxm", "My Long Song Name.vxm", "My Long Song Name 2.vxm",
                                             "tune.final.rad", "m\xC3\xBCsik.ins", "a+b.ins", "UPPER.HSC"}));
}

TEST_F(DosFiles, NamesOpenWhateverTheirCaseAndSeparators) {
    folder.file("song.vxm");
    folder.file("verylongname.vxm");
    folder.file("Music/Old/tune.rad");
    // Short aliases, mixed case, both kinds of slash, a drive prefix with or without a backslash,
    // and a .. step must all reach existing files.
    const char* requests[] = {"song.vxm",
                              "SONG.VXM",
                              "Song.Vxm",
                              ".\\song.vxm",
                              "veryLO~1.vxm",
                              "VERYLO~1.VXM",
                              "music\\old\\TUNE.RAD",
                              "Music/Old/tune.rad",
                              "C:\\MUSIC\\OLD\\..\\OLD\\TUNE.RAD",
                              "c:music/old/tune.rad"};
    for (const char* request : requests)
        EXPECT_TRUE(readThroughDos(request)) << request;
    // The long host name is no DOS name, a directory does not open as a file, and D: and A: hold
    // no such file.
    for (const char* missing : {"songs.vxm", "verylongname.vxm", "MUSIC", "D:\\SONG.VXM", "A:SONG.VXM"}) {
        EXPECT_FALSE(readThroughDos(missing)) << missing;
    }
}

TEST_F(DosFiles, CreateTruncatesTheExistingFileAnEntryStandsFor) {
    folder.file("My Long Song Name.vxm", "long old content");
    folder.file("Song.vxm", "old song");
    folder.file("other.vxm", "untouched");
    const auto before = folder.hostNames();
    std::string alias;
    for (const std::string& name : names()) {
        // Of the three files only the long name needs an alias, so this picks up exactly that one.
        if (name.find('~') != std::string::npos)
            alias = name;
    }
    ASSERT_EQ(alias, "MYLONG~1.VXM");

    // One write goes through the alias and one through a lower-case name matching the existing
    // Song.vxm; each must truncate that file rather than add a new one.
    const std::pair<std::string, std::string> writes[] = {{alias, "new"}, {"song.vxm", "new song"}};
    for (const auto& [name, content] : writes) {
        const int handle = dos->create(name.c_str());
        // Handles below 5 are never given to files, as the handle test shows.
        ASSERT_GE(handle, 5) << name;
        EXPECT_EQ(dos->write(handle, content.data(), uint16_t(content.size())), int32_t(content.size()));
        dos->close(handle);
    }
    EXPECT_EQ(folder.hostNames(), before);  // no new host files
    EXPECT_EQ(folder.read("My Long Song Name.vxm"), "new");
    EXPECT_EQ(folder.read("Song.vxm"), "new song");
    EXPECT_EQ(folder.read("other.vxm"), "untouched");
}

TEST_F(DosFiles, CreateMakesNewFilesInLowerCaseWithDosNames) {
    folder.folder("Sub");
    const std::pair<const char*, const char*> cases[] = {
        {"NEWSONG.VXM", "newsong.vxm"},
        {"VeryLongName.vxm", "verylong.vxm"},  // cut to 8.3 as DOS does
        {"sub\\Inner.INS", "Sub/inner.ins"},
        {"..\\..\\..\\escape.vxm", "escape.vxm"},  // ".." stops at the drive's root
        {"C:\\SUB\\..\\..\\TOP.VXM", "top.vxm"},
    };
    for (const auto& [dosName, hostName] : cases) {
        const int handle = dos->create(dosName);
        EXPECT_GE(handle, 5) << dosName;
        dos->close(handle);
        EXPECT_TRUE(fs::is_regular_file(folder.path() / hostName)) << dosName;
    }
    EXPECT_FALSE(fs::exists(folder.path().parent_path() / "escape.vxm"));
}

TEST_F(DosFiles, RefusesNamesThatAreNoDosNames) {
    folder.folder("Sub");
    const auto before = folder.hostNames();
    // These are refused: wildcards, a space, two dots, doubled or trailing separators, dot names
    // and a three-dot step. So are a missing directory, an unconfigured or diskless drive, and a
    // control character.
    for (const char* name :
         {"", "a*.vxm", "a?.vxm", "my song.vxm", "a.b.vxm", "sub\\\\x.vxm", "\\\\x.vxm", "C:\\\\", "sub\\", ".", "..",
          "x\\...\\y.vxm", "nosuch\\x.vxm", "F:\\x.vxm", "B:x.vxm", "tab\there.vxm"}) {
        EXPECT_EQ(dos->create(name), -1) << name;
    }
    // No refused name may leave anything behind on the host.
    EXPECT_EQ(folder.hostNames(), before);
    EXPECT_EQ(dos->create("SUB"), -1);  // a directory is no file
    EXPECT_EQ(dos->open("SUB"), -1);
}

TEST_F(DosFiles, ReadReturnsFewerBytesAtTheEndOfTheFile) {
    folder.file("ten.bin", "0123456789");
    const int handle = dos->open("TEN.BIN");
    ASSERT_GE(handle, 5);
    char buffer[64];
    struct Step {
        std::optional<uint32_t> seekTo;
        uint16_t count;
        int32_t expected;
        std::string bytes;
    };
    // Reads move the position: 4 bytes, then the 6 that remain, then 0 at the end. A seek to 8
    // leaves 2 bytes, and a seek to 100, past the end, is accepted but reads nothing.
    const Step steps[] = {
        {{}, 4, 4, "0123"}, {{}, 10, 6, "456789"}, {{}, 10, 0, ""}, {2, 3, 3, "234"}, {8, 64, 2, "89"}, {100, 5, 0, ""},
    };
    for (const Step& step : steps) {
        if (step.seekTo) {
            EXPECT_TRUE(dos->seek(handle, *step.seekTo));
        }
        const int32_t got = dos->read(handle, buffer, step.count);
        EXPECT_EQ(got, step.expected);
        EXPECT_EQ(std::string(buffer, size_t(std::max(got, 0))), step.bytes);
    }
    EXPECT_EQ(dos->write(handle, "x", 1), -1);  // opened for reading only
    dos->close(handle);
    EXPECT_EQ(dos->read(handle, buffer, 1), -1);  // closed
    EXPECT_FALSE(dos->seek(handle, 0));
}

TEST_F(DosFiles, WriteOfNothingCutsTheFileAtTheCurrentPosition) {
    const int handle = dos->create("CUT.BIN");
    ASSERT_GE(handle, 5);
    EXPECT_EQ(dos->write(handle, "0123456789", 10), 10);
    EXPECT_TRUE(dos->seek(handle, 4));
    // The zero-length write at position 4 cuts the file there, leaving its first four bytes.
    EXPECT_EQ(dos->write(handle, nullptr, 0), 0);
    dos->close(handle);
    EXPECT_EQ(folder.read("cut.bin"), "0123");
}

TEST_F(DosFiles, FullDiskShowsAsAShortWriteNotAsAnError) {
    // A file size limit stands for the disk: writes past it store what fits,
    // then fail with the error a full disk gives.
    const std::pair<rlim_t, int32_t> cases[] = {{0, 0}, {40, 40}};
    const char data[100] = {};
    for (const auto& [room, stored] : cases) {
        const int handle = dos->create("FULL");
        ASSERT_GE(handle, 5);
        {
            // The limit object lives only for this block, around the one write.
            FileSizeLimit limit(room);
            EXPECT_EQ(dos->write(handle, data, sizeof data), stored) << room;
        }
        dos->close(handle);
        // The host file is read under its lower-case name, as create makes it.
        EXPECT_EQ(folder.read("full").size(), size_t(stored)) << room;
    }
}

// A named pipe or a socket under a listed name: opening it must neither wait
// for another process nor succeed. Should open(2) block after all, the test
// opens the pipe's other end itself, so it fails instead of hanging.
TEST_F(DosFiles, PipesAndSocketsAreNeverOpenedNorWaitedFor) {
    ASSERT_EQ(mkfifo((folder.path() / "pipe.vxm").c_str(), 0666), 0);
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder.path() / "sock.ins").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    struct Case {
        const char* name;
        bool create;
    };
    const Case cases[] = {{"PIPE.VXM", false}, {"PIPE.VXM", true}, {"SOCK.INS", false}, {"SOCK.INS", true}};
    for (const Case& c : cases) {
        auto opening =
            std::async(std::launch::async, [&] { return c.create ? dos->create(c.name) : dos->open(c.name); });
        if (opening.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Opening the pipe read-write without blocking gives a pending open its other end, so
            // the waiting thread returns and the failure can be reported.
            const int writer = ::open((folder.path() / "pipe.vxm").c_str(), O_RDWR | O_NONBLOCK);
            opening.wait();
            ::close(writer);
            ADD_FAILURE() << c.name << (c.create ? " create" : " open") << " waited for another process";
            continue;
        }
        const int handle = opening.get();
        EXPECT_EQ(handle, -1) << c.name << (c.create ? " create" : " open");
        // A handle opened anyway is closed so it does not take a slot from the later cases.
        if (handle >= 0)
            dos->close(handle);
    }
    ::close(socketFd);
    struct stat info {};
    ASSERT_EQ(stat((folder.path() / "pipe.vxm").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));  // create did not replace it either
}

TEST_F(DosFiles, HandlesRunOutLikeDosWithTwentyFiles) {
    folder.file("a.bin");
    std::vector<int> handles;
    // Opens the same file until open fails, keeping every handle it hands out.
    for (int handle; (handle = dos->open("A.BIN")) >= 0;)
        handles.push_back(handle);
    EXPECT_EQ(handles.size(), 15u);  // 5 to 19: the first five belong to DOS's own devices
    EXPECT_EQ(handles.front(), 5);
    dos->close(handles[3]);
    EXPECT_EQ(dos->open("A.BIN"), handles[3]);  // a closed handle is reused
}

}  // namespace
}  // namespace vx::test
