/*
 * Both calls share one walk over row 0 of the first pattern played. It puts command 7 into the
 * first track with no command and no parameter; the second call also stops on meeting command 7
 * first.
 */
#include "files/tempo_commands.h"

namespace vx {

namespace {

constexpr uint8_t kSpeedOrRateCommand = 7;

void insert(Song& song, uint8_t parameter, bool stopAtSpeedCommand) {
    // An order entry of kPatternCount or above falls back to pattern 0.
    const int pattern = song.orderTable[0] < kPatternCount ? song.orderTable[0] : 0;
    for (int track = 0; track < kTrackCount; ++track) {
        Event e = song.event(pattern, 0, track);
        if (stopAtSpeedCommand && e.command == kSpeedOrRateCommand)
            return;
        // Only command and parameter are tested, so a track holding just a note still counts as
        // free.
        if (e.command == 0 && e.parameter == 0) {
            e.command = kSpeedOrRateCommand;
            e.parameter = parameter;
            song.setEvent(pattern, 0, track, e);
            return;
        }
    }
}

}  // namespace

void insertSpeedCommand(Song& song, uint8_t parameter) {
    insert(song, parameter, false);
}

void insertSpeedCommandUnlessPresent(Song& song, uint8_t parameter) {
    insert(song, parameter, true);
}

}  // namespace vx
