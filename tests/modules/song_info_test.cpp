/*
 * Builds songs in a GuardedSong and checks what summarizeSong reports about them: their texts,
 * length, the sorted patterns the order table plays within the song length, the instruments those
 * patterns' events name, and how many events they hold.
 */
#include <gtest/gtest.h>

#include "files/song_info.h"
#include "modules/module_fixtures.h"

namespace vx::test {
namespace {

TEST(SongInfo, SummarisesWhatTheSongPlays) {
    GuardedSong holder;
    Song& song = holder.song;
    setText(song.name, "Title");
    setText(song.author, "Composer");
    setInstrumentName(song.instrument(2), "Bass  line");  // inner blanks stay, trailing ones go
    setInstrumentName(song.instrument(26), "");
    song.songLength = 4;
    // With songLength 4 the entries 5, 2, 5, 0 are played, so the expected patterns are the
    // sorted, deduplicated {0, 2, 5}.
    const uint8_t order[] = {5, 2, 5, 0, 9};  // 9 lies beyond the song length
    std::copy(std::begin(order), std::end(order), song.orderTable);
    song.setEvent(5, 0, 0, Event{1, 3, 2, 0, 0});
    song.setEvent(2, 63, 8, Event{0, 0, 26, 0, 0});
    song.setEvent(2, 10, 4, Event{0, 0, 0, 7, 50});  // an event without instrument
    song.setEvent(0, 1, 1, Event{0, 0, 31, 0, 0});   // instrument 31: no such instrument
    song.setEvent(9, 0, 0, Event{1, 0, 7, 0, 0});    // pattern 9 is not played

    const SongInfo info = summarizeSong(song);
    EXPECT_EQ(info.name, "Title");
    EXPECT_EQ(info.author, "Composer");
    EXPECT_EQ(info.songLength, 4);
    EXPECT_EQ(info.patternsUsed, (std::vector<int>{0, 2, 5}));
    // Only 2 and 26 count: instrument 31 is not listed, and 7 sits in unplayed pattern 9.
    ASSERT_EQ(info.instrumentsUsed.size(), 2u);
    EXPECT_EQ(info.instrumentsUsed[0].number, 2);
    EXPECT_EQ(info.instrumentsUsed[0].name, "Bass  line");
    EXPECT_EQ(info.instrumentsUsed[1].number, 26);
    EXPECT_EQ(info.instrumentsUsed[1].name, "");
    // All four events in played patterns count, including those without or with an invalid
    // instrument.
    EXPECT_EQ(info.eventCount, 4);
}

TEST(SongInfo, TakesOutOfRangeSongsAsAFileWouldStoreThem) {
    GuardedSong holder;
    std::memset(holder.song.name, 'x', kTextBytes);  // no terminator
    holder.song.songLength = 0;
    holder.song.orderTable[0] = 200;
    const SongInfo info = summarizeSong(holder.song);
    EXPECT_EQ(info.name, std::string(23, 'x'));
    // A stored length of 0 is reported as 1.
    EXPECT_EQ(info.songLength, 1);
    EXPECT_EQ(info.patternsUsed, std::vector<int>{0});
}

}  // namespace
}  // namespace vx::test
