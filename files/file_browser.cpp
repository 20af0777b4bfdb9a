#include "files/file_browser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "screen/drawing.h"
#include "screen/text.h"
#include "screen/video_mode.h"
#include "shell/tracker.h"

namespace vx {

namespace {

struct ExtensionClass {
    const char* extension;
    uint8_t fileClass;
};

// Which files each browser mode lists. Compared exactly, upper case, as DOS
// reports names.
constexpr ExtensionClass kListedExtensions[] = {
    {".VXM", kSongFile},       {".SA2", kSongFile},       {".HSC", kSongFile},       {".RAD", kSongFile},
    {".INS", kInstrumentFile}, {".AIE", kInstrumentFile}, {".ADL", kInstrumentFile},
};
constexpr size_t kExtensionLength = 4;
constexpr size_t kLastExtensionPosition = 8;  // after an eight-character base name

constexpr uint8_t kSearchAttributes =
    dos_attribute::kReadOnly | dos_attribute::kHidden | dos_attribute::kSystem | dos_attribute::kDirectory;

// The list's place on the screen.
constexpr int kListX = kFileList.x;
constexpr int kListTop = kFileList.top;
constexpr int kLineHeight = kFileList.rowHeight;
constexpr int kLineWidth = kFileList.rowWidth;
constexpr int kNameByteColumn = 54;
constexpr int kLastByteColumn = 83;  // the 30th character of a line
constexpr int kListAreaTop = 51;
constexpr int kListAreaHeight = 99;
constexpr int kPathLine = 12;
constexpr int kPathWidth = 264;
constexpr size_t kPathCharacters = kPathWidth / 8;

// Names compare by code value; a name that begins another is the smaller.
bool nameBefore(const FileListEntry& a, const FileListEntry& b) {
    return std::lexicographical_compare(a.name, a.name + std::strlen(a.name), b.name, b.name + std::strlen(b.name),
                                        [](char x, char y) { return uint8_t(x) < uint8_t(y); });
}

void setDriveSlot(FileListEntry& entry, uint8_t drive, bool present) {
    entry.fileClass = present ? kDrivePresent : kDriveAbsent;
    entry.size = 0;
    entry.name[0] = char('A' + drive);
    entry.name[1] = ':';
    entry.name[2] = '\0';
}

// The text at the right end of a line: what the entry is, or how big.
void rightColumnText(const FileListEntry& entry, char out[16]) {
    if (entry.fileClass == kDirectory)
        std::snprintf(out, 16, "<Dir>");
    else if (entry.fileClass == kDrivePresent)
        std::snprintf(out, 16, "<Drive>");
    else
        std::snprintf(out, 16, "%u", unsigned(entry.size));
}

void drawLine(Tracker& t, int i, const FileListEntry& entry) {
    const int y = kListTop + kLineHeight * i;
    fillRect(t, kListX, y, kLineWidth, kLineHeight - 1, 0, kTextPlanes);
    drawCellText(t, y, kNameByteColumn, entry.name);
    char right[16];
    rightColumnText(entry, right);
    drawCellText(t, y, kLastByteColumn + 1 - int(std::strlen(right)), right);
}

// The path line holds 33 characters; a deeper path shows its end, where the
// current directory's own name is.
void drawPathLine(Tracker& t) {
    char path[64] = {};
    if (!t.pc.dos.currentDirectory(0, path))
        return;
    const size_t length = std::strlen(path);
    const char* shown = length > kPathCharacters ? path + (length - kPathCharacters) : path;
    waitRetrace(t);
    fillRect(t, kListX, kPathLine, kPathWidth, kLineHeight, 0, kPicturePlanes);
    drawCellText(t, kPathLine, kNameByteColumn, shown);
}

// After a move to another directory or drive: the new list from its top.
void showNewDirectory(Tracker& t) {
    readDirectory(t);
    fillRect(t, kListX, kListAreaTop, kLineWidth, kListAreaHeight, 0, kTextPlanes);
    drawList(t);
}

}  // namespace

uint8_t fileClassOfName(const char* dosName) {
    const size_t length = std::strlen(dosName);
    for (const ExtensionClass& listed : kListedExtensions)
        for (size_t at = 0; at <= kLastExtensionPosition && at + kExtensionLength <= length; ++at)
            if (std::memcmp(dosName + at, listed.extension, kExtensionLength) == 0)
                return listed.fileClass;
    return kDriveAbsent;
}

void pointDiskTransferArea(Tracker& t) {
    t.pc.dos.setDiskTransferArea(&t.browser.searchRecord);
}

void probeDrives(Tracker& t) {
    Dos& dos = t.pc.dos;
    for (uint8_t drive = 0; drive < kDriveSlots; ++drive) {
        dos.selectDrive(drive);
        setDriveSlot(t.browser.full[drive], drive, dos.currentDrive() == drive);
    }
}

void readDirectory(Tracker& t) {
    BrowserState& browser = t.browser;
    browser.fullCount = kDriveSlots;
    browser.topLine = 0;
    browser.otherModeTopLine = 0;

    // The whole directory is sorted before the list's room is applied, so a
    // big directory shows its first names without gaps, whatever order the
    // file system hands them out in.
    std::vector<FileListEntry> found;
    Dos& dos = t.pc.dos;
    const SearchRecord& record = browser.searchRecord;
    for (bool more = dos.findFirst("*.*", kSearchAttributes); more; more = dos.findNext()) {
        const bool directory = record.attribute & dos_attribute::kDirectory;
        // System entries are this PC's pipes, sockets and devices: reading
        // one could wait for another process for ever, and none holds a song.
        if (!directory && (record.attribute & dos_attribute::kSystem))
            continue;
        const uint8_t fileClass = directory ? uint8_t(kDirectory) : fileClassOfName(record.name);
        if (fileClass == kDriveAbsent)
            continue;
        FileListEntry& entry = found.emplace_back();
        entry.fileClass = fileClass;
        entry.size = record.size;
        listedName(record.name, entry.name);
    }
    std::sort(found.begin(), found.end(), nameBefore);
    const size_t kept = std::min(found.size(), size_t(kFileListCapacity - kDriveSlots));
    std::copy_n(found.begin(), kept, browser.full.begin() + kDriveSlots);
    browser.fullCount = uint16_t(kDriveSlots + kept);
    buildDisplayList(t);
}

void buildDisplayList(Tracker& t) {
    BrowserState& browser = t.browser;
    const uint8_t modeClass = t.input.browserMode == BrowserMode::Instruments ? kInstrumentFile : kSongFile;
    browser.displayCount = 0;
    for (uint8_t group : {uint8_t(kDrivePresent), uint8_t(kDirectory), modeClass})
        for (uint16_t i = 0; i < browser.fullCount; ++i)
            if (browser.full[i].fileClass == group)
                browser.display[browser.displayCount++] = i;
}

void drawList(Tracker& t) {
    const BrowserState& browser = t.browser;
    int shown = 0;
    for (; shown < kVisibleListLines && browser.topLine + shown < browser.displayCount; ++shown)
        drawLine(t, shown, browser.full[browser.display[browser.topLine + shown]]);
    if (shown < kVisibleListLines)
        fillRect(t, kListX, kListTop + kLineHeight * shown, kLineWidth, kLineHeight * (kVisibleListLines - shown), 0,
                 kTextPlanes);
    drawPathLine(t);
}

const FileListEntry* visibleEntry(const Tracker& t, int row) {
    const BrowserState& browser = t.browser;
    if (row < 0 || row >= kVisibleListLines || browser.topLine + row >= browser.displayCount)
        return nullptr;
    return &browser.full[browser.display[browser.topLine + row]];
}

void enterDirectory(Tracker& t, const char* name) {
    if (!t.pc.dos.changeDirectory(name))
        return;
    showNewDirectory(t);
}

void enterDrive(Tracker& t, uint8_t drive) {
    constexpr uint8_t kFirstFixedDrive = 2;  // C:; A: and B: are floppies
    if (drive >= kFirstFixedDrive || t.pc.dos.readFloppySector(drive))
        t.pc.dos.selectDrive(drive);
    showNewDirectory(t);
}

}  // namespace vx
