#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/dos.h"

namespace vx::test {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vx-dos-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = fs::canonical(pattern);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }

    // A host file holding `content` (its own name when none is given), parents created.
    fs::path file(const std::string& relative, std::optional<std::string> content = std::nullopt) const {
        const fs::path where = path_ / relative;
        fs::create_directories(where.parent_path());
        std::ofstream(where, std::ios::binary) << content.value_or(where.filename().string());
        return where;
    }
    fs::path folder(const std::string& relative) const {
        fs::create_directories(path_ / relative);
        return path_ / relative;
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(path_ / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::set<std::string> hostNames(const std::string& relative = "") const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_ / relative))
            names.insert(entry.path().filename().string());
        return names;
    }

  private:
    fs::path path_;
};

// Drives as on a PC with two empty floppy drives and one hard disk, C: = `root`.
inline DosConfig configWithDriveC(const fs::path& root, std::string* console = nullptr) {
    DosConfig config;
    config.drives = {Drive::emptyFloppy(), Drive::emptyFloppy(), Drive::folder(root), {}, {}, {}};
    config.startDrive = kDriveC;
    config.startDirectory = root;
    config.memoryLimitBytes = DosMemory::kConventionalFreeBytes;
    config.console = [console](std::string_view text) {
        if (console)
            *console += text;
    };
    config.clockStartSeconds = 0;
    return config;
}

// A Dos whose C: is a fresh temporary folder, with its search record in place.
struct DosOnTempFolder : ::testing::Test {
    TempFolder folder;
    ManualClock clock;
    std::optional<Dos> dos;
    SearchRecord record{};

    void SetUp() override { start(configWithDriveC(folder.path())); }
    void start(DosConfig config) {
        dos.reset();
        dos.emplace(std::move(config), clock);
        dos->setDiskTransferArea(&record);
    }

    // Every entry a search reports, in order, as name -> record.
    std::vector<std::pair<std::string, SearchRecord>> search(const char* pattern = "*.*", uint8_t attributes = 0x16) {
        std::vector<std::pair<std::string, SearchRecord>> found;
        for (bool more = dos->findFirst(pattern, attributes); more; more = dos->findNext())
            found.emplace_back(record.name, record);
        return found;
    }
    std::vector<std::string> names(const char* pattern = "*.*", uint8_t attributes = 0x16) {
        std::vector<std::string> result;
        for (const auto& [name, entry] : search(pattern, attributes))
            result.push_back(name);
        return result;
    }
    // The whole file as read through DOS, or nothing when it does not open.
    std::optional<std::string> readThroughDos(const std::string& name) {
        const int handle = dos->open(name.c_str());
        if (handle < 0)
            return std::nullopt;
        std::string content;
        char buffer[7];  // small on purpose: many reads per file
        for (int32_t got; (got = dos->read(handle, buffer, sizeof buffer)) > 0;)
            content.append(buffer, size_t(got));
        dos->close(handle);
        return content;
    }
    std::string currentDirectory(uint8_t drive = 0) {
        char path[64];
        return dos->currentDirectory(drive, path) ? std::string(path) : std::string("<failed>");
    }
};

}  // namespace vx::test
