#pragma once
#include <array>
#include <cstdint>

#include "files/listed_name.h"
#include "platform/dos_search.h"

namespace vx {

struct Tracker;

// What a line of the file list stands for. The values are the ones the list
// has always used; the display list groups by them.
enum FileClass : uint8_t {
    kDriveAbsent = 0x00,
    kSongFile = 0x01,
    kInstrumentFile = 0x02,
    kDirectory = 0x10,
    kDrivePresent = 0x30,
};

struct FileListEntry {
    uint8_t fileClass = kDriveAbsent;
    uint32_t size = 0;  // files only
    char name[kFileNameBytes] = {};
};

// Room for the six drive slots and the entries of a directory; of a directory
// holding more, the names that sort first are kept and the rest left out.
constexpr int kFileListCapacity = 512;
constexpr int kDriveSlots = 6;  // A: to F:, always the first six entries
constexpr int kVisibleListLines = 8;

struct BrowserState {
    // The drives, then the directories and listed files of the current
    // directory sorted by name.
    std::array<FileListEntry, kFileListCapacity> full{};
    uint16_t fullCount = kDriveSlots;
    // What the list shows, as indexes into `full`: present drives, then
    // directories, then the files of the current mode.
    std::array<uint16_t, kFileListCapacity> display{};
    uint16_t displayCount = 0;
    uint16_t topLine = 0;           // display index on the first visible line
    uint16_t otherModeTopLine = 0;  // kept for the mode not shown
    SearchRecord searchRecord{};    // DOS's disk transfer area for the directory search
};

// The class a file is listed with, by the extension in its DOS name, or
// kDriveAbsent for a file that is not listed at all.
uint8_t fileClassOfName(const char* dosName);

// Points DOS's disk transfer area at the browser's search record.
void pointDiskTransferArea(Tracker& t);
// Finds which of the drives A: to F: exist. Leaves the last present drive current.
void probeDrives(Tracker& t);
// Reads the current directory into the file list, sorts it and builds the
// display list; both modes' top lines go back to 0.
void readDirectory(Tracker& t);
// The display list for the current browser mode, from the full list.
void buildDisplayList(Tracker& t);
// Draws the eight visible lines of the file list and the path line.
void drawList(Tracker& t);

// The entry on a visible line (0..7), or nullptr when the line is empty.
const FileListEntry* visibleEntry(const Tracker& t, int row);
// Enters a subdirectory of the current directory, or a drive (0 = A:); then
// the list is read and drawn afresh. A directory that cannot be entered
// changes nothing; a floppy without a disk keeps the current drive, but the
// list is read and drawn all the same.
void enterDirectory(Tracker& t, const char* name);
void enterDrive(Tracker& t, uint8_t drive);

}  // namespace vx
