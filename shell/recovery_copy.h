#pragma once
#include <cstdint>

namespace vx {

struct Tracker;

// The recovery copy: while the song holds unsaved edits, a plain module of it
// is kept on drive F:, which the host maps to the user's state folder
// ($XDG_STATE_HOME/vorbix, else ~/.local/state/vorbix). It is written with
// the safe save a few seconds after the last change, before unsaved edits
// are thrown away (a load over them, a nuke), and on every way out while
// unsaved edits remain. Each history (from the start or a load up to the next
// load) has its own file REC<number>.VXM, a number that no file had when it
// was chosen, so no user's file is ever written over; the ten newest stay.
// The file VORBIX.RUN holds the first number of the latest run, so that the
// next start can tell whether that run left a copy.
constexpr uint8_t kRecoveryDrive = 5;  // F:
constexpr int kRecoveryCopiesKept = 10;
constexpr uint64_t kRecoveryDelayNs = 3'000'000'000;

struct RecoveryState {
    uint32_t nextNumber = 1;  // the first number no copy has
    uint32_t number = 0;      // this history's copy; 0 = none chosen yet
    bool changed = false;     // the song changed since the copy was written
    uint64_t lastChangeNs = 0;
};

// At start-up: finds the copies, and says in the status line when the last
// run left one.
void findRecoveryCopies(Tracker& t);
// The song changed (a recorded step, an undo or a redo).
void noteSongChangedForRecovery(Tracker& t);
// Every main-loop pass: writes the copy once the song has been still for a
// few seconds.
void keepRecoveryCopyWhenDue(Tracker& t);
// Writes the copy now if the song holds unsaved edits.
void writeRecoveryCopy(Tracker& t);
// Before unsaved edits are thrown away: the copy keeps them, and the next
// copy goes to a new file.
void keepRecoveryCopyBeforeDiscard(Tracker& t);
// The song was saved to the user's file: this history's copy is no longer
// needed, and a later change starts a new one.
void dropRecoveryCopy(Tracker& t);
// A new history starts: its copy will be a new file.
void startNewRecoveryCopy(Tracker& t);

// "F:\REC00012.VXM" for number 12.
void recoveryCopyName(uint32_t number, char out[16]);

}  // namespace vx
