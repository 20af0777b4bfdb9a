#pragma once
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "song/play_state.h"
#include "song/song.h"

namespace vx {

// The chip driver's own state.
struct ChipState {
    bool present = false;  // set by a detection that found the chip, never cleared
};

// What the replay, the effects and the chip driver touch: the song, the play
// state, the channel records, the chip and the PC it sits in (`pc`, from OnMachine). Nothing of the
// screen or the editors; the tracker holds a Player and adds those, and tools
// that only play a song (vxm) make a Player alone.
//
// State that the timer interrupt shares with the main loop (the song while it
// plays, `play`, `channels`, `meters`, `channelEnableMask`) is touched by the
// main loop only with interrupts disabled (InterruptsDisabled).
struct Player : virtual OnMachine {
    explicit Player(Machine& machine) : OnMachine(machine) {}
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    Song song{};
    PlayState play{};
    ChannelState channels[kTrackCount]{};
    ChannelEnableMask channelEnableMask = kAllChannelsEnabled;
    // Raised by the replay as notes start; the main loop draws and lowers them.
    LevelMeters meters{};
    ChipState chip;
    InterruptController::Handler savedTimerVector;
};

}  // namespace vx
