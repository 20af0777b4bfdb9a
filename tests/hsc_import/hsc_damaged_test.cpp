/*
 * Imports damaged HSC data into a GuardedSong and checks that no write lands outside the song and
 * that the result is one the tracker can play. The data is either every prefix of a small song or
 * runs of random bytes.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "files/hsc_format.h"
#include "hsc_fixture.h"
#include "modules/guarded_song.h"

namespace vx {
namespace {

// What every import must leave, whatever the file: a song the tracker can play.
void expectPlayableSong(const Song& song, int patternsWritten = kPatternCount) {
    ASSERT_GE(song.songLength, 1);
    ASSERT_LE(song.songLength, 51);
    for (uint8_t entry : song.orderTable)
        ASSERT_LT(entry, kPatternCount);
    // Only the first patternsWritten patterns are scanned, since the cut images hold just two.
    for (int p = 0; p < patternsWritten; ++p)
        for (int row = 0; row < kRowsPerPattern; ++row)
            for (int track = 0; track < kTrackCount; ++track) {
                const Event e = song.event(p, row, track);
                ASSERT_LE(e.instrument, kInstrumentCount);
                ASSERT_LE(e.note, 12);
            }
}

TEST(HscDamaged, EveryCutOfASmallSongImportsInsideTheSong) {
    test::HscImage file(2);
    file.order({1, 0, 1, 0xFF});
    file.instrumentRecord(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    for (int row = 0; row < kRowsPerPattern; ++row)
        for (int track = 0; track < kTrackCount; ++track) {
            file.cell(0, row, track, uint8_t(1 + (row * 9 + track) % 96), uint8_t(row * 4 + track));
            file.cell(1, row, track, row % 2 ? 0x80 : uint8_t(row + track), uint8_t(0xC0 + track));
        }
    const std::vector<uint8_t>& whole = file.bytes();
    test::GuardedSong full;
    readHscSong(whole, full.song);

    // Every length from 0 up to the whole image is tried, so each cut ends inside a different
    // record or cell.
    for (size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        test::GuardedSong cut;
        readHscSong(std::span(whole).first(length), cut.song);
        ASSERT_TRUE(cut.guardsIntact());
        expectPlayableSong(cut.song, 2);
        // Once the order list is whole, the song plays the same patterns.
        if (length >= hsc_layout::kPatternsOffset) {
            ASSERT_EQ(cut.song.songLength, 3);
            ASSERT_EQ(cut.song.orderTable[0], 1);
        }
    }
    EXPECT_EQ(full.song.songLength, 3);
}

TEST(HscDamaged, RandomBytesNeverReachOutsideTheSong) {
    // A fixed seed keeps the rounds repeatable. Sizes reach past kHscReadLimit, so input longer
    // than the read limit is also tried.
    std::mt19937 random(1869);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint8_t> bytes(std::uniform_int_distribution<size_t>(0, kHscReadLimit + 500)(random));
        for (uint8_t& b : bytes)
            b = uint8_t(random());
        // Half the rounds have an order list that plays many patterns.
        if (round % 2 && bytes.size() > hsc_layout::kPatternsOffset)
            for (size_t i = 0; i < hsc_layout::kOrderListEntries; ++i)
                bytes[hsc_layout::kOrderListOffset + i] = uint8_t(random() % 50);
        test::GuardedSong guarded;
        readHscSong(bytes, guarded.song);
        ASSERT_TRUE(guarded.guardsIntact());
        expectPlayableSong(guarded.song);
    }
}

}  // namespace
}  // namespace vx
