#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dos_directory.h"
#include "platform/dos_names.h"

namespace vx {

static_assert(std::endian::native == std::endian::little, "the search record is laid out as on the PC");

// The search record DOS fills in the disk transfer area on find first / find next.
#pragma pack(push, 1)
struct SearchRecord {
    uint8_t reserved[21];  // DOS keeps its place in the search here; programs leave it alone
    uint8_t attribute;     // dos_attribute bits
    uint16_t time;         // hours << 11 | minutes << 5 | seconds / 2
    uint16_t date;         // (year - 1980) << 9 | month << 5 | day
    uint32_t size;
    char name[13];  // "NAME.EXT" and a zero byte
};
#pragma pack(pop)
static_assert(sizeof(SearchRecord) == 43);
static_assert(offsetof(SearchRecord, attribute) == 0x15);
static_assert(offsetof(SearchRecord, time) == 0x16);
static_assert(offsetof(SearchRecord, date) == 0x18);
static_assert(offsetof(SearchRecord, size) == 0x1A);
static_assert(offsetof(SearchRecord, name) == 0x1E);

// Whether a search for `requested` attributes reports an entry: entries that
// are hidden, system or directories only when asked for; all others always.
bool searchReports(uint8_t entryAttributes, uint8_t requested);

// One find first / find next run over a directory read at find first.
class DosSearch {
  public:
    bool first(std::vector<DosDirectoryEntry> entries, const ShortNamePattern& pattern, uint8_t attributes,
               SearchRecord& record);
    bool next(SearchRecord& record);
    void end() { entries_.clear(); }

  private:
    std::vector<DosDirectoryEntry> entries_;
    size_t position_ = 0;
    ShortNamePattern pattern_;
    uint8_t attributes_ = 0;
};

}  // namespace vx
