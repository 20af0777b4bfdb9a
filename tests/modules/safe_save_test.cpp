#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dos/dos_fixture.h"
#include "files/safe_save.h"
#include "support/ordinary_user.h"

namespace vx::test {
namespace {

using SafeSave = DosOnTempFolder;

// A file in three pieces, each piece's bytes telling the file and the piece.
struct ThreePieces {
    std::vector<uint8_t> bytes[3];
    explicit ThreePieces(char tag) {
        for (int p = 0; p < 3; ++p)
            bytes[p].assign(size_t(1000 + 700 * p), uint8_t(tag + p));
    }
    std::vector<std::span<const uint8_t>> pieces() const { return {bytes[0], bytes[1], bytes[2]}; }
    std::string whole() const {
        std::string all;
        for (const auto& piece : bytes)
            all.append(piece.begin(), piece.end());
        return all;
    }
};

FileSaveStatus save(Dos& dos, const char* name, const ThreePieces& file, const BeforePiece& before = {}) {
    const auto pieces = file.pieces();
    return saveFileSafely(dos, name, pieces, before);
}

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(SafeSave, TouchesNoOtherFileAndLeavesNoneBehind) {
    // Names an earlier version wrote its temporary file to: here they are the user's own.
    folder.file("VXSAVE.$$$", "the user's own");
    folder.file("vxsave2.$$$", "the user's own too");
    folder.file("song.vxm", "old song");
    const ThreePieces song('a');
    ASSERT_EQ(save(*dos, "SONG.VXM", song), FileSaveStatus::saved);
    EXPECT_EQ(folder.read("song.vxm"), song.whole());
    EXPECT_EQ(folder.read("VXSAVE.$$$"), "the user's own");
    EXPECT_EQ(folder.read("vxsave2.$$$"), "the user's own too");
    ASSERT_EQ(save(*dos, "VXSAVE.$$$", song), FileSaveStatus::saved);  // and saving to such a name replaces only it
    EXPECT_EQ(folder.read("VXSAVE.$$$"), song.whole());
    EXPECT_EQ(folder.read("vxsave2.$$$"), "the user's own too");
    EXPECT_EQ(folder.hostNames(), (std::set<std::string>{"VXSAVE.$$$", "vxsave2.$$$", "song.vxm"}));
}

TEST_F(SafeSave, TwoSavesAtOnceNeverMix) {
    // A second program saving into the same folder while the first one is half-way.
    ManualClock otherClock;
    Dos other(configWithDriveC(folder.path()), otherClock);
    const ThreePieces first('a');
    const ThreePieces second('n');
    for (size_t overlapAt : {size_t(1), size_t(2)}) {
        SCOPED_TRACE(overlapAt);
        folder.file("song.vxm", "old");
        std::string whileFirstWrites;
        const auto status = save(*dos, "song.vxm", first, [&](size_t piece) {
            if (piece != overlapAt)
                return;
            EXPECT_EQ(save(other, "SONG.VXM", second), FileSaveStatus::saved);
            whileFirstWrites = folder.read("song.vxm");
        });
        EXPECT_EQ(status, FileSaveStatus::saved);
        EXPECT_EQ(whileFirstWrites, second.whole());        // the second save is whole at once
        EXPECT_EQ(folder.read("song.vxm"), first.whole());  // and the first, finishing last, is whole too
        EXPECT_EQ(folder.hostNames(), std::set<std::string>{"song.vxm"});
    }
}

TEST_F(SafeSave, ReplacesTheVeryFileALinkPointsToKeepingItsPermissionsAndOwner) {
    TempFolder elsewhere;  // outside the drive, as a link may lead anywhere
    const ThreePieces song('a');
    struct Case {
        const char* what;
        const char* name;              // saved to
        fs::path replaced;             // the file that must hold the new song
        mode_t mode;                   // of the replaced file, before and after
        std::optional<fs::path> link;  // stays a link to `replaced`
    };
    const Case cases[] = {
        {"a link beside its file", "LINK.VXM", folder.path() / "real.vxm", 0644, folder.path() / "link.vxm"},
        {"a link out of the drive", "AWAY.VXM", elsewhere.path() / "away.vxm", 0644, folder.path() / "away.vxm"},
        {"a private file", "PRIVATE.VXM", folder.path() / "private.vxm", 0600, std::nullopt},
        {"a group-readable file", "SHARED.VXM", folder.path() / "shared.vxm", 0640, std::nullopt},
        {"an executable file", "RUN.VXM", folder.path() / "run.vxm", 0750, std::nullopt},
    };
    const bool root = geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(c.replaced) << "old";
        fs::permissions(c.replaced, fs::perms(c.mode));
        if (root) {
            ASSERT_EQ(chown(c.replaced.c_str(), 4321, 8765), 0);
        }
        if (c.link && !fs::is_symlink(*c.link))
            fs::create_symlink(c.replaced, *c.link);

        ASSERT_EQ(save(*dos, c.name, song), FileSaveStatus::saved);
        std::ifstream in(c.replaced, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), song.whole());
        EXPECT_EQ(modeOf(c.replaced), c.mode);
        if (c.link) {
            EXPECT_TRUE(fs::is_symlink(*c.link));
            EXPECT_EQ(fs::read_symlink(*c.link), c.replaced);
        }
        if (root) {  // only root can hand a file to another owner
            struct stat info {};
            ASSERT_EQ(stat(c.replaced.c_str(), &info), 0);
            EXPECT_EQ(info.st_uid, 4321u);
            EXPECT_EQ(info.st_gid, 8765u);
        }
    }
    EXPECT_EQ(elsewhere.hostNames(), std::set<std::string>{"away.vxm"});
    EXPECT_EQ(folder.hostNames(),
              (std::set<std::string>{"link.vxm", "real.vxm", "away.vxm", "private.vxm", "shared.vxm", "run.vxm"}));
}

TEST_F(SafeSave, ANewFileGetsThePermissionsACreatedFileGets) {
    const mode_t previous = umask(022);
    const ThreePieces song('a');
    EXPECT_EQ(save(*dos, "NEW.VXM", song), FileSaveStatus::saved);
    umask(previous);
    EXPECT_EQ(modeOf(folder.path() / "new.vxm"), mode_t(0644));
}

// What "may not write" means: for an ordinary user what the system says; for
// root, whom the system lets write anything, the file's own write bits.
TEST_F(SafeSave, RefusesAFileTheUserMayNotWriteAndALinkToNothing) {
    folder.file("readonly.vxm", "keep me");
    fs::permissions(folder.path() / "readonly.vxm", fs::perms(0444));
    fs::create_symlink(folder.path() / "nothing.vxm", folder.path() / "dangling.vxm");
    const ThreePieces song('a');
    for (const char* name : {"READONLY.VXM", "DANGLING.VXM"})
        EXPECT_EQ(save(*dos, name, song), FileSaveStatus::cannotCreate) << name;
    EXPECT_EQ(folder.read("readonly.vxm"), "keep me");
    EXPECT_EQ(modeOf(folder.path() / "readonly.vxm"), mode_t(0444));
    EXPECT_EQ(folder.hostNames(), (std::set<std::string>{"readonly.vxm", "dangling.vxm"}));

    // As an ordinary user, in a folder where anyone may create files, beside a
    // file of another user: only root can set that up.
    if (geteuid() != 0)
        GTEST_SKIP() << "making a file of another user needs root";
    fs::permissions(folder.path(), fs::perms(0777));
    folder.file("others.vxm", "someone else's");
    folder.file("mine.vxm", "mine");
    folder.file("mine-ro.vxm", "mine, read-only");
    fs::permissions(folder.path() / "mine-ro.vxm", fs::perms(0444));
    ASSERT_EQ(chown((folder.path() / "mine.vxm").c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown((folder.path() / "mine-ro.vxm").c_str(), 65534, 65534), 0);
    const fs::path root = folder.path();
    const std::string report = reportAsOrdinaryUser([&] {
        ManualClock userClock;
        Dos userDos(configWithDriveC(root), userClock);
        std::string problems;
        const std::pair<const char*, FileSaveStatus> saves[] = {
            {"OTHERS.VXM", FileSaveStatus::cannotCreate},
            {"MINE-RO.VXM", FileSaveStatus::cannotCreate},
            {"MINE.VXM", FileSaveStatus::saved},
        };
        for (const auto& [name, expected] : saves) {
            if (save(userDos, name, song) != expected)
                problems += std::string(name) + " saved wrongly; ";
        }
        return problems;
    });
    EXPECT_EQ(report, "");
    EXPECT_EQ(folder.read("others.vxm"), "someone else's");
    EXPECT_EQ(folder.read("mine-ro.vxm"), "mine, read-only");
    EXPECT_EQ(folder.read("mine.vxm"), song.whole());
}

}  // namespace
}  // namespace vx::test
