#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/file_browser.h"
#include "screen/font.h"
#include "support/tracker_rig.h"

namespace vx::test {

// A tracker driven directly by the test, whose DOS has an empty floppy A:,
// a folder C: (the current directory at start) and a folder D:. The file
// list is read as start-up reads it.
struct BrowserRig {
    BrowserRig() : host(config(driveC.path(), driveD.path())), tracker(host.machine()) {
        pc().vga.setMode(0x12);  // the planar mode the list is drawn in
        memory.attachTo(tracker.song);
        tracker.song.songLength = 1;
        resetInstruments(tracker.song);
        pointDiskTransferArea(tracker);
        probeDrives(tracker);
        pc().dos.selectDrive(kDriveC);
        readDirectory(tracker);
    }

    static HeadlessConfig config(const std::filesystem::path& c, const std::filesystem::path& d) {
        HeadlessConfig config = headlessConfig(c);
        config.dos.drives[kDriveA] = Drive::emptyFloppy();
        config.dos.drives[3] = Drive::folder(d);
        return config;
    }

    Machine& pc() { return host.machine(); }
    Tracker& t() { return tracker; }

    TempFolder driveC;
    TempFolder driveD;
    HeadlessHost host;
    PatternMemory memory;
    Tracker tracker;
};

inline void writeHostFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void writeHostFile(const std::filesystem::path& path, size_t size) {
    writeHostFile(path, std::vector<uint8_t>(size, 0x55));
}

inline std::vector<uint8_t> readHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the display list, top to bottom.
inline std::vector<std::string> displayedNames(const Tracker& t) {
    std::vector<std::string> names;
    for (int i = 0; i < t.browser.displayCount; ++i)
        names.emplace_back(t.browser.full[t.browser.display[i]].name);
    return names;
}

// Whether normal-size cell text shows `text` at pixel line `y` from byte
// column `column` (planes 1 and 2 hold the glyphs; spaces are not checked).
inline bool cellTextShows(const Vga& vga, int y, int column, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        const uint8_t* rows = glyph(uint8_t(text[i])) + kFirstDrawnRow;
        for (int r = 0; r < kDrawnRows; ++r) {
            const size_t at = size_t(y + r) * 90 + size_t(column) + i;
            if (vga.plane(1)[at] != rows[r] || vga.plane(2)[at] != rows[r])
                return false;
        }
    }
    return true;
}

// Whether planes 1 and 2 are clear over whole bytes of a rectangle.
inline bool textPlanesClear(const Vga& vga, int byteLeft, int top, int bytes, int lines) {
    for (int y = top; y < top + lines; ++y)
        for (int x = byteLeft; x < byteLeft + bytes; ++x)
            if (vga.plane(1)[size_t(y) * 90 + size_t(x)] || vga.plane(2)[size_t(y) * 90 + size_t(x)])
                return false;
    return true;
}

constexpr int kListLineY = 54;
constexpr int kListLineStep = 12;
constexpr int kNameColumn = 54;
inline int listLineY(int row) {
    return kListLineY + kListLineStep * row;
}

}  // namespace vx::test
