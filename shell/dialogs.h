#pragma once
#include <array>
#include <cstdint>

#include "screen/buttons.h"

namespace vx {

struct Tracker;

// The two lines of a question box: title, then question, each at most 36
// characters.
struct DialogText {
    const char* title;
    const char* question;
};

inline constexpr DialogText kQuitQuestion = {"Quit VORBIX...", "Do you really want so?"};
inline constexpr DialogText kNukeQuestion = {"Nuke this tune?", "What do you wanna kick ass?"};
inline constexpr DialogText kFileExistsQuestion = {"File already exists...", "Proceed and kill this file?"};
inline constexpr DialogText kTuneEditedQuestion = {"Tune has been edited!", "Proceed and nuke all changes?"};

// The shell's status messages, 32 characters each.
inline constexpr char kAllRightMessage[] = "All right                       ";
inline constexpr char kAbortedMessage[] = "aborted                         ";
inline constexpr char kOctaveMessage[] = "Turned to octave #0             ";
constexpr int kOctaveDigit = 18;

// Answers of the yes/no list; -1 means released outside the pressed button.
constexpr int16_t kAnswerYes = 0;
constexpr int16_t kAnswerNo = 1;
constexpr int16_t kAnswerOutside = -1;
// Answers of the nuke list.
enum NukeAnswer : int16_t { kNukeNope, kNukeInstruments, kNukeSong, kNukeAll };

constexpr int kYesNoButtonCount = 2;
constexpr int kNukeButtonCount = 4;

// The picture under the box (planes 0..2) is kept in the save buffer, after
// the copy of the text screen.
constexpr int kDialogX = 216;
constexpr int kDialogWidth = 288;
constexpr int kDialogHeight = 96;
constexpr int kDialogOffsetFromTop = 192;  // centred in the 480-line window
constexpr int kDialogSaveBytes = 3 * (kDialogWidth / 8) * kDialogHeight;

struct DialogState {
    std::array<Button, kYesNoButtonCount> yesNoButtons;
    std::array<Button, kNukeButtonCount> nukeButtons;
    ButtonList buttons;  // the list of the next question; empty = the yes/no list
    uint16_t windowTop = 0;
    int16_t result = 0;

    DialogState();
};

// Opens the question box, waits for the answer and returns it: the number of
// the chosen button, or -1. Callers look at the low byte: 0 alone is yes.
int16_t ask(Tracker& t, const DialogText& text);
// Another button list for the next questions, and back to yes/no.
void setDialogButtons(Tracker& t, ButtonList buttons);
void useYesNoButtons(Tracker& t);

// The release command of "Nuke!?".
void nuke(Tracker& t);

}  // namespace vx
