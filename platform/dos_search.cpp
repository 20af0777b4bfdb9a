/*
 * Runs a DOS find first / find next over a directory listing captured at find first. It reports
 * the entries whose DOS name fits the pattern and whose attributes the request allows, and copies
 * each into the packed search record.
 */
#include "platform/dos_search.h"

#include <algorithm>
#include <cstring>

namespace vx {
namespace {

void fill(SearchRecord& record, const DosDirectoryEntry& entry) {
    record.attribute = entry.attributes;
    record.time = entry.time;
    record.date = entry.date;
    record.size = entry.size;
    // Zeroing first and copying at most 12 bytes keeps the name zero-terminated even when a name
    // is too long.
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, entry.dosName.data(), std::min(entry.dosName.size(), sizeof record.name - 1));
}

}  // namespace

bool searchReports(uint8_t entryAttributes, uint8_t requested) {
    using namespace dos_attribute;
    if (requested == kVolumeLabel)
        return false;  // a volume label search; host folders have no label
    const uint8_t onlyWhenAsked = kHidden | kSystem | kDirectory;
    // A directory with requested kHidden leaves kDirectory set, so it is skipped; asking for
    // kHidden | kDirectory reports it.
    return (entryAttributes & onlyWhenAsked & ~requested) == 0;
}

bool DosSearch::first(std::vector<DosDirectoryEntry> entries, const ShortNamePattern& pattern, uint8_t attributes,
                      SearchRecord& record) {
    // The search walks this copy, so host changes after find first do not show.
    entries_ = std::move(entries);
    position_ = 0;
    pattern_ = pattern;
    attributes_ = attributes;
    return next(record);
}

bool DosSearch::next(SearchRecord& record) {
    while (position_ < entries_.size()) {
        // The position moves past the entry before the test, so the next call resumes after the
        // one reported.
        const DosDirectoryEntry& entry = entries_[position_++];
        if (pattern_.matches(entry.dosName) && searchReports(entry.attributes, attributes_)) {
            fill(record, entry);
            return true;
        }
    }
    return false;
}

}  // namespace vx
