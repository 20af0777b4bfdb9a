#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "platform/dos_clock.h"
#include "platform/dos_directory.h"
#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "platform/dos_memory.h"
#include "platform/dos_search.h"

namespace vx {

// Writes console output to the host's standard output.
void writeToStandardOutput(std::string_view utf8);

// How the emulated PC's DOS sits on this host. The defaults are the user's
// machine; tests and tools give their own drives, memory and clock.
struct DosConfig {
    DriveMap drives = hostDriveMap();
    uint8_t startDrive = kDriveC;
    // The current directory of the start drive at start, when it lies on that drive.
    std::filesystem::path startDirectory = hostWorkingDirectory();
    size_t memoryLimitBytes = DosMemory::kConventionalFreeBytes;
    std::function<void(std::string_view utf8)> console = writeToStandardOutput;
    // Seconds since midnight at which the real-time clock starts; none = the host's
    // local time at start. Either way it then advances with the program's Clock.
    std::optional<uint32_t> clockStartSeconds;
};

// DOS (int 21h) and the BIOS disk and clock services (int 13h, int 1Ah), as
// the tracker calls them. Names are DOS paths on the drives of the config;
// host names that are no DOS names appear as "NAME~1.EXT" aliases.
class Dos {
  public:
    Dos(DosConfig config, const Clock& clock);

    // Memory. The program block needs no shrinking here: every block comes from the budget.
    void shrinkProgramBlock(uint16_t paragraphs);
    uint8_t* allocate(uint16_t paragraphs);  // owned by Dos for the whole run; nullptr when memory is short

    // Console: the bytes before the first '$' (which must be there), in code page 437.
    void printString(const uint8_t* text);
    void printString(const char* text) { printString(reinterpret_cast<const uint8_t*>(text)); }

    // Directory search. One search runs at a time; find next continues the last find first.
    void setDiskTransferArea(SearchRecord* record);
    bool findFirst(const char* pattern, uint8_t attributes);  // false: no such directory or no match
    bool findNext();                                          // false: no more entries

    // Drives and directories (drive 0 = A:).
    uint8_t currentDrive() const;
    void selectDrive(uint8_t drive);  // a drive that does not exist leaves the current one
    // BIOS disk read of cylinder 0, head 0, sector 1: the test whether a floppy holds a disk.
    bool readFloppySector(uint8_t drive);
    bool changeDirectory(const char* dosPath);  // false also for a directory this user may not list or enter
    // Drive 0 = the current drive, 1 = A:. The path has no drive letter and no
    // leading backslash ("" at the root), in DOS names, at most 63 characters.
    bool currentDirectory(uint8_t drive, char out[64]);

    // Files. Handles are 5 and up; -1 means failure.
    int create(const char* name);                                   // an existing file is truncated
    int open(const char* name);                                     // for reading
    int32_t read(int handle, void* buffer, uint16_t count);         // fewer bytes at the end of the file
    int32_t write(int handle, const void* buffer, uint16_t count);  // fewer bytes when the disk is full
    bool seek(int handle, uint32_t offsetFromStart);
    void close(int handle);
    // Gives a file another name on the same drive. Unlike DOS's own rename, a
    // file that already has the new name is replaced, in one step, so a file
    // written under a temporary name can take the place of the old one without
    // a moment in which neither exists. False for a missing file, a directory
    // on either side, or another drive.
    bool rename(const char* from, const char* to);
    bool remove(const char* name);  // deletes a file; false when there is none

    // Safe saving, beyond what DOS offers: a new file, written through the
    // handle as any other, that takes the place of the file `name` stands for
    // only at commitReplacement, in one step; closing the handle instead
    // abandons it. Through a symbolic link the file it points to is replaced,
    // and it keeps its permissions. -1 for what create refuses, for a file this
    // user may not write (DOS's read-only attribute) and for a link to nothing.
    int createReplacement(const char* name);
    // False, the old file kept and the new one gone, when the replacement
    // cannot take the name (it names a directory, a pipe or a device now).
    bool commitReplacement(int handle);

    [[noreturn]] void terminate(uint8_t code);

    RtcTime readClock() const;

  private:
    DosConfig config_;
    const Clock& clock_;
    uint64_t clockStartNs_;
    uint32_t clockStartSeconds_;
    DosMemory memory_;
    DosDrives drives_;
    DosFileTable files_;
    DosSearch search_;
    SearchRecord* diskTransferArea_ = nullptr;
};

}  // namespace vx
