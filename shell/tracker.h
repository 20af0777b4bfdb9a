#pragma once
#include "editors/block_operations.h"
#include "files/file_browser.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "screen/palette.h"
#include "screen/screen_layout.h"
#include "shell/dialogs.h"
#include "shell/input_dispatch.h"
#include "shell/shell_state.h"
#include "shell/text_fields.h"
#include "song/play_state.h"
#include "song/song.h"

namespace vx {

// The chip driver's own state.
struct ChipState {
    bool present = false;  // set by a detection that found the chip, never cleared
};

// The tracker: every piece of its state, in plain structs, and the PC it runs
// on. The operations of the subsystems take it as their first argument.
//
// State that the timer interrupt shares with the main loop (the song while it
// plays, `play`, `channels`, `meters`, `channelEnableMask`) is touched by the
// main loop only with interrupts disabled (InterruptsDisabled).
struct Tracker {
    explicit Tracker(Machine& machine) : pc(machine) {}
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    // The program: start-up, main loop, shutdown. Returns the exit code that
    // DOS was asked to terminate with.
    int run();

    Machine& pc;

    Song song{};
    PlayState play{};
    ChannelState channels[kTrackCount]{};
    ChannelEnableMask channelEnableMask = kAllChannelsEnabled;
    LevelMeters meters{};
    ChipState chip;
    InterruptController::Handler savedTimerVector;

    ShellState shell;
    EditorState editor;
    ScreenState screen;
    ScreenLayoutState layout;
    InputState input;
    DialogState dialog;
    TextFieldsState fields;
    BlockState block;
    BrowserState browser;
};

// The program's entry, for both hosts.
int runVorbix(Machine& machine);

}  // namespace vx
