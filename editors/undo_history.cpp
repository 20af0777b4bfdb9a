/*
 * Keeps a shadow copy of the song as one flat byte array, cut into regions: name, author, each
 * instrument, song length, order table and each pattern. A recording compares each region with the
 * shadow and keeps the old bytes of those that differ. It then drops the undone steps and either
 * merges into the last step or appends a new one, trimming the oldest steps to the count and byte
 * bounds. Undo and redo swap a step's bytes with the song and the shadow, so one copy serves both
 * ways. done_ splits the steps into done and undone, and saved_ holds the done_ count that matches
 * the file.
 */
#include "editors/undo_history.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vx {

const char kUnnamedChange[] = "change";

namespace {

// The pieces the song is compared in, in this order.
enum : int {
    kNameRegion,
    kAuthorRegion,
    kFirstInstrumentRegion,
    kSongLengthRegion = kFirstInstrumentRegion + kInstrumentCount,
    kOrderTableRegion,
    kFirstPatternRegion,
    kRegionCount = kFirstPatternRegion + kPatternCount,
};

// The checks run in region order, so the instrument test relies on name and author having been
// caught first, and everything past the order table is a pattern.
size_t regionSize(int region) {
    if (region == kNameRegion || region == kAuthorRegion)
        return kTextBytes;
    if (region < kSongLengthRegion)
        return sizeof(Instrument);
    if (region == kSongLengthRegion)
        return 1;
    if (region == kOrderTableRegion)
        return kOrderTableSize;
    return kPatternBytes;
}

// Where each region starts in the history's copy of the song.
const std::array<size_t, kRegionCount + 1>& shadowOffsets() {
    // Built once on first use; the entry after the last region is the total, which sizes shadow_.
    // Entry 1 is kTextBytes, and entry 2 is twice that.
    static const auto offsets = [] {
        std::array<size_t, kRegionCount + 1> table{};
        for (int region = 0; region < kRegionCount; ++region)
            table[region + 1] = table[region] + regionSize(region);
        return table;
    }();
    return offsets;
}

// Mirrors regionSize's order. A region whose bytes come back null is left out by reset and record,
// so it never yields a piece.
uint8_t* regionBytes(Song& song, int region) {
    if (region == kNameRegion)
        return reinterpret_cast<uint8_t*>(song.name);
    if (region == kAuthorRegion)
        return reinterpret_cast<uint8_t*>(song.author);
    if (region < kSongLengthRegion)
        return reinterpret_cast<uint8_t*>(&song.instruments[region - kFirstInstrumentRegion]);
    if (region == kSongLengthRegion)
        return &song.songLength;
    if (region == kOrderTableRegion)
        return song.orderTable;
    return song.patterns[region - kFirstPatternRegion];
}

const uint8_t* regionBytes(const Song& song, int region) {
    return regionBytes(const_cast<Song&>(song), region);
}

// A vector's bookkeeping, counted with its bytes so that many small steps
// are bounded too.
constexpr size_t kPieceOverhead = 32;

}  // namespace

size_t UndoHistory::Step::bytes() const {
    // An estimate for the byte bound: a step holding only the song length counts sizeof(Step) + 1
    // + 32.
    size_t total = sizeof(Step);
    for (const Piece& piece : pieces)
        total += piece.bytes.size() + kPieceOverhead;
    return total;
}

UndoHistory::UndoHistory() : shadow_(shadowOffsets()[kRegionCount], 0) {}

std::span<uint8_t> UndoHistory::shadowRegion(int region) {
    return {shadow_.data() + shadowOffsets()[region], regionSize(region)};
}

void UndoHistory::reset(const Song& song) {
    for (int region = 0; region < kRegionCount; ++region) {
        const uint8_t* bytes = regionBytes(song, region);
        const std::span<uint8_t> copy = shadowRegion(region);
        if (bytes)
            std::memcpy(copy.data(), bytes, copy.size());
    }
    steps_.clear();
    done_ = 0;
    saved_ = 0;
    bytes_ = 0;
    label_ = nullptr;
    mergeKey_ = 0;
    mergeOpen_ = false;
}

void UndoHistory::name(const char* label, uint32_t mergeKey) {
    label_ = label;
    mergeKey_ = mergeKey;
}

bool UndoHistory::record(const Song& song, const UndoView& viewBefore) {
    // A name serves one recording only; it is cleared here, so the next recording is unnamed
    // unless a command names it again. A merge key counts only with a named label.
    const char* label = label_ ? label_ : kUnnamedChange;
    const uint32_t mergeKey = label_ ? mergeKey_ : 0;
    label_ = nullptr;
    mergeKey_ = 0;

    std::vector<Piece> pieces;
    for (int region = 0; region < kRegionCount; ++region) {
        const uint8_t* now = regionBytes(song, region);
        const std::span<uint8_t> before = shadowRegion(region);
        if (!now || std::memcmp(now, before.data(), before.size()) == 0)
            continue;
        // The piece takes the shadow's old bytes, and the shadow then takes the song's current
        // bytes, so the next recording compares against this state.
        pieces.push_back({static_cast<uint16_t>(region), {before.begin(), before.end()}});
        std::memcpy(before.data(), now, before.size());
    }
    if (pieces.empty())
        return false;

    // A new change makes the undone steps unreachable, and they must go before the merge test
    // looks at steps_.back().
    dropRedoSteps();
    // Labels are compared as pointers, so only the same string object matches. A step that ends at
    // the saved point is never extended, so the saved state stays a real state.
    const bool merges = mergeOpen_ && mergeKey != 0 && !steps_.empty() && steps_.back().label == label &&
                        steps_.back().mergeKey == mergeKey && !atSavedState();
    if (merges) {
        // The step keeps its oldest bytes of every region it already holds.
        Step& step = steps_.back();
        bytes_ -= step.bytes();
        for (Piece& piece : pieces) {
            const bool held = std::any_of(step.pieces.begin(), step.pieces.end(),
                                          [&](const Piece& p) { return p.region == piece.region; });
            // A region the step already holds keeps its oldest bytes and the newer ones are
            // dropped, so undo returns straight to before the first merged change.
            if (!held)
                step.pieces.push_back(std::move(piece));
        }
        bytes_ += step.bytes();
    } else {
        steps_.push_back({label, mergeKey, viewBefore, std::move(pieces)});
        bytes_ += steps_.back().bytes();
        ++done_;
    }
    mergeOpen_ = true;
    keepWithinBounds();
    return true;
}

void UndoHistory::exchange(Song& song, Step& step) {
    for (Piece& piece : step.pieces) {
        uint8_t* bytes = regionBytes(song, piece.region);
        const std::span<uint8_t> copy = shadowRegion(piece.region);
        // The song's current bytes are the copy's: the piece's go in, the
        // copy's stay with the piece for the way back.
        std::memcpy(bytes, piece.bytes.data(), piece.bytes.size());
        // With song, shadow and piece at B, B and A beforehand, the song and shadow end at A and
        // the piece holds B for the way back.
        std::swap_ranges(copy.begin(), copy.end(), piece.bytes.begin());
    }
}

UndoHistory::Taken UndoHistory::undo(Song& song) {
    label_ = nullptr;
    mergeOpen_ = false;
    // Needs canUndo(). done_ is lowered first so it indexes the last done step.
    Step& step = steps_[--done_];
    exchange(song, step);
    return {step.label, step.view};
}

UndoHistory::Taken UndoHistory::redo(Song& song) {
    label_ = nullptr;
    mergeOpen_ = false;
    // Needs canRedo(). done_ indexes the first undone step before it is raised.
    Step& step = steps_[done_++];
    exchange(song, step);
    return {step.label, step.view};
}

void UndoHistory::dropRedoSteps() {
    // A save at done_ 5 followed by two undos and a new change leaves saved_ 5 above done_ 3, and
    // that state is then gone.
    if (saved_ > static_cast<ptrdiff_t>(done_))
        saved_ = -1;  // the saved state was among the undone steps: it cannot come back
    while (steps_.size() > done_) {
        bytes_ -= steps_.back().bytes();
        steps_.pop_back();
    }
}

void UndoHistory::keepWithinBounds() {
    // The newest step is always kept, even when it alone passes the byte bound.
    while (steps_.size() > 1 && (steps_.size() > kMaxSteps || bytes_ > kMaxBytes)) {
        bytes_ -= steps_.front().bytes();
        steps_.pop_front();
        --done_;
        // Indices shift down by one with the dropped front step. saved_ 3 becomes 2, while 0 means
        // the saved state lay before the dropped step and becomes -1.
        saved_ = saved_ > 0 ? saved_ - 1 : -1;
    }
}

}  // namespace vx
