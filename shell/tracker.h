#pragma once
#include <optional>
#include <string>

#include "editors/block_operations.h"
#include "editors/undo_history.h"
#include "files/file_browser.h"
#include "screen/palette.h"
#include "screen/screen.h"
#include "screen/screen_layout.h"
#include "shell/dialogs.h"
#include "shell/input_dispatch.h"
#include "shell/recovery_copy.h"
#include "shell/shell_state.h"
#include "shell/text_fields.h"
#include "song/player.h"

namespace vx {

// The tracker: every piece of its state, in plain structs, and the PC it runs
// on. The operations of the subsystems take it as their first argument; the
// replay, the effects and the chip driver take only its Player part (the
// song, play state, channel records, chip and PC), the screen primitives only
// its Screen part (video memory and the screen state).
struct Tracker : Player, Screen {
    explicit Tracker(Machine& machine) : OnMachine(machine), Player(machine), Screen(machine) {}

    // The program: start-up, the file given when it was started (a DOS name
    // in the start directory, see openFileAtStart), main loop, shutdown.
    // Returns the exit code that DOS was asked to terminate with.
    int run(const std::optional<std::string>& startFile = std::nullopt);

    ShellState shell;
    EditorState editor;
    ScreenLayoutState layout;
    InputState input;
    DialogState dialog;
    TextFieldsState fields;
    BlockState block;
    BrowserState browser;
    UndoHistory undo;
    RecoveryState recovery;
};

// The program's entry, for both hosts.
int runVorbix(Machine& machine);
// The same, opening a file of the start directory after start-up.
int runVorbixOpening(Machine& machine, const std::string& startFileDosName);

}  // namespace vx
