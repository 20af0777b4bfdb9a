// Undo and redo in the running program: every kind of change to the song,
// made through the keys and the buttons, is taken back by Ctrl+Z and done
// again by Ctrl+Y and Ctrl+Shift+Z.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editors/editor_fixture.h"
#include "editors/undo_commands.h"
#include "files/module_file.h"
#include "shell/text_fields.h"
#include "ui/ui_fixture.h"
#include "undo/song_image.h"

namespace vx {
namespace {

using test::RunningVorbix;
namespace keys = test::keys;

// BIOS keys: the scan codes of Z and Y with the control characters 1Ah and 19h.
constexpr BiosKey kCtrlZ{0x2C, 0x1A};
constexpr BiosKey kCtrlY{0x15, 0x19};
constexpr uint8_t kPlaying = 0xFF;

// Nuke box buttons and the dialog's button line.
constexpr int kDialogButtonY = 192 + 69 + 10;
constexpr int kNukeSongX = 376 + 28, kNukeAllX = 440 + 28, kNukeInstrumentsX = 312 + 28;
// Inside the "Songname:" and "Author:" frames.
constexpr int kSongnameX = 100, kSongnameY = 122, kAuthorY = 147;

// Pads the message to the 32 characters statusShows compares, so "Undone: note" gets 20 trailing
// spaces.
std::string status(const char* prefix, const char* label) {
    std::string message = std::string(prefix) + label;
    message.resize(32, ' ');
    return message;
}

// Ctrl+Z with left Shift and left Ctrl in the shift flags. The flags are cleared afterwards, so
// later keys are plain.
void ctrlShiftZ(RunningVorbix& run) {
    run.host.setShiftFlags(shift::kLeftShift | shift::kLeftCtrl | shift::kCtrl);
    run.key(kCtrlZ);
    run.host.setShiftFlags(0);
}

// Something in the song for the operations to work on, set straight into it
// while the program waits; the history starts from there.
void fillSong(RunningVorbix& run) {
    Tracker& t = run.t();
    std::strcpy(t.song.name, "Sunrise");
    std::strcpy(t.song.author, "Somebody");
    t.song.songLength = 3;
    t.song.orderTable[0] = 0;
    t.song.orderTable[1] = 7;
    t.song.orderTable[2] = 5;
    // Events go on every third row of pattern 0 and on every track, with note 1 + r % 12.
    for (int r = 0; r < kRowsPerPattern; r += 3)
        for (int track = 0; track < kTrackCount; ++track)
            t.song.setEvent(0, r, track, Event{uint8_t(1 + r % 12), 3, uint8_t(1 + track), 0, 0});
    t.song.instruments[2].registers[kCar40] = 0x3F;
    refreshTextFields(t);  // the fields count the new texts
    // The history starts from the filled song, so undo returns to it and edited reads 0 there.
    startNewHistory(t);
}

// The before image is taken after prepare, so only change may alter the song.
struct Operation {
    const char* label;
    std::function<void(RunningVorbix&)> prepare;  // moves only, no change to the song
    std::function<void(RunningVorbix&)> change;
};

void editModeOn(RunningVorbix& run) {
    run.key(keys::kShiftTab);
    ASSERT_TRUE(run.t().editor.editMode);
}

void toInstrumentEditor(RunningVorbix& run) {
    editModeOn(run);
    run.key(keys::kEnter);
    ASSERT_EQ(run.t().shell.focus, Focus::InstrumentEditor);
}

void scope(RunningVorbix& run, PatternScope wanted) {
    while (run.t().input.scope != wanted)
        run.clickButton(kButtonScope);
}

// Each label must equal the program's step name, because the status line is compared with "Undone:
// " plus it.
const Operation kOperations[] = {
    {"note", editModeOn,
     [](RunningVorbix& r) {
         r.key({0x2C, 'z'});
     }},
    {"effect",
     [](RunningVorbix& r) {
         editModeOn(r);
         r.key(keys::kRight);
         r.key(keys::kRight);
     },
     [](RunningVorbix& r) {
         r.key({0x05, '4'});
     }},
    {"pattern cut", [](RunningVorbix&) {}, [](RunningVorbix& r) { r.clickButton(kButtonCut); }},
    {"track cut", [](RunningVorbix& r) { scope(r, PatternScope::Track); },
     [](RunningVorbix& r) { r.clickButton(kButtonCut); }},
    {"block cut",
     [](RunningVorbix& r) {
         scope(r, PatternScope::Block);
         r.key(keys::kSpace);
         r.key(keys::kDown);
         r.key(keys::kDown);
         r.key(keys::kDown);
     },
     [](RunningVorbix& r) { r.clickButton(kButtonCut); }},
    {"pattern paste",
     [](RunningVorbix& r) {
         r.clickButton(kButtonCopy);
         r.key(test::kCtrlRight);  // to the entry holding pattern 7
     },
     [](RunningVorbix& r) { r.clickButton(kButtonPaste); }},
    {"track paste",
     [](RunningVorbix& r) {
         scope(r, PatternScope::Track);
         r.clickButton(kButtonCopy);
         r.key(keys::kTab);
     },
     [](RunningVorbix& r) { r.clickButton(kButtonPaste); }},
    {"block paste",
     [](RunningVorbix& r) {
         scope(r, PatternScope::Block);
         r.key(keys::kSpace);
         r.key(keys::kDown);
         r.clickButton(kButtonCopy);
         r.key(keys::kTab);
     },
     [](RunningVorbix& r) { r.clickButton(kButtonPaste); }},
    {"pattern half-tone up", [](RunningVorbix&) {}, [](RunningVorbix& r) { r.clickButton(kButtonHalfToneUp); }},
    {"track half-tone down", [](RunningVorbix& r) { scope(r, PatternScope::Track); },
     [](RunningVorbix& r) { r.clickButton(kButtonHalfToneDown); }},
    {"instrument name", toInstrumentEditor,
     [](RunningVorbix& r) {
         r.key({0x30, 'B'});
     }},
    {"instrument edit",
     [](RunningVorbix& r) {
         toInstrumentEditor(r);
         for (int i = 0; i < 26; ++i)  // column 26: the modulator's amplitude, tens
             r.key(keys::kRight);
     },
     [](RunningVorbix& r) {
         r.key({0x04, '3'});
     }},
    {"pattern number", [](RunningVorbix&) {},
     [](RunningVorbix& r) {
         // Held over several repeats: one change.
         const Box& box = r.t().layout.buttons[kButtonPatternUp].box;
         r.press(box.x + box.width / 2, box.y + box.height / 2);
         r.host.runFor(1500);
         r.release();
         // The held button repeated enough to raise entry 0's pattern above 2, yet one Ctrl+Z must
         // undo it all.
         ASSERT_GT(r.t().song.orderTable[0], 2);
     }},
    {"table insert", [](RunningVorbix& r) { r.key(test::kCtrlRight); },
     [](RunningVorbix& r) { r.clickButton(kButtonOrderInsert); }},
    {"table delete",
     [](RunningVorbix& r) {
         r.key(test::kCtrlRight);
         r.key(test::kCtrlRight);
     },
     [](RunningVorbix& r) { r.clickButton(kButtonOrderDelete); }},
    {"song name", [](RunningVorbix&) {},
     [](RunningVorbix& r) {
         // x = 200 is past "Sunrise", so the text goes at the end. Typing, Backspace and Enter
         // form one step, since the recordings share label and key.
         r.click(kSongnameX + 100, kSongnameY);
         r.type(" at six");
         r.key(keys::kBackspace);
         r.key(keys::kEnter);
     }},
    {"author", [](RunningVorbix&) {},
     [](RunningVorbix& r) {
         // x = 100 is byte 12, column 1 of "Somebody", so the two Deletes remove "om".
         r.click(kSongnameX, kAuthorY);
         r.key(keys::kDelete);
         r.key(keys::kDelete);
         r.key(keys::kEnter);
     }},
    {"nuke song", [](RunningVorbix&) {},
     [](RunningVorbix& r) {
         // Opens the nuke box; the second click picks one of its buttons.
         r.clickButton(kButtonNuke);
         r.click(kNukeSongX, kDialogButtonY);
     }},
    {"nuke instruments", [](RunningVorbix&) {},
     [](RunningVorbix& r) {
         r.clickButton(kButtonNuke);
         r.click(kNukeInstrumentsX, kDialogButtonY);
     }},
    {"nuke all", [](RunningVorbix&) {},
     [](RunningVorbix& r) {
         r.clickButton(kButtonNuke);
         r.click(kNukeAllX, kDialogButtonY);
     }},
};

// Each operation runs on a fresh program with the filled song. Ctrl+Z must give the before image
// and edited 0, and Ctrl+Y the after image with edited set. Ctrl+Shift+Z must redo like Ctrl+Y,
// and one more Ctrl+Y, with nothing left to redo, changes nothing.
TEST(UndoInTheProgram, EveryKindOfChangeIsUndoneAndRedone) {
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.label);
        RunningVorbix run;
        Tracker& t = run.t();
        fillSong(run);
        op.prepare(run);
        const auto before = test::songImage(t.song);
        // prepare must leave the song unedited, as at the history's start.
        ASSERT_EQ(t.song.edited, 0);
        op.change(run);
        const auto after = test::songImage(t.song);
        ASSERT_NE(after, before) << "the operation changed nothing";

        run.key(kCtrlZ);
        EXPECT_EQ(test::songImage(t.song), before);
        EXPECT_TRUE(test::statusShows(run.vga(), status("Undone: ", op.label).c_str()));
        EXPECT_EQ(t.song.edited, 0) << "back where the song was loaded";

        run.key(kCtrlY);
        EXPECT_EQ(test::songImage(t.song), after);
        EXPECT_TRUE(test::statusShows(run.vga(), status("Redone: ", op.label).c_str()));
        EXPECT_NE(t.song.edited, 0);

        run.key(kCtrlZ);
        EXPECT_EQ(test::songImage(t.song), before);
        ctrlShiftZ(run);
        EXPECT_EQ(test::songImage(t.song), after);

        run.key(kCtrlY);
        EXPECT_EQ(test::songImage(t.song), after) << "nothing more to redo";
    }
}

// Ctrl+Right goes to entry 1 (pattern 7), Page Down to row 8 and Tab to track 1, whose note column
// is 5. Undo must bring focus, entry, row and column back there from the instrument editor.
TEST(UndoInTheProgram, TheViewMovesToTheUndoneChange) {
    RunningVorbix run;
    Tracker& t = run.t();
    fillSong(run);
    editModeOn(run);
    run.key(test::kCtrlRight);  // entry 1, pattern 7
    run.key(keys::kPageDown);   // row 8
    run.key(keys::kTab);        // track 1
    run.key({0x2C, 'z'});
    ASSERT_NE(t.song.event(7, 8, 1).note, 0);
    // Elsewhere: back to entry 0, row 20, the instrument editor.
    run.key(test::kCtrlLeft);
    run.key(keys::kPageDown);
    run.key(keys::kEnter);
    ASSERT_EQ(t.shell.focus, Focus::InstrumentEditor);

    run.key(kCtrlZ);
    EXPECT_EQ(t.song.event(7, 8, 1), Event{});
    EXPECT_EQ(t.shell.focus, Focus::PatternEditor);
    EXPECT_EQ(t.editor.orderPosition, 1);
    EXPECT_EQ(t.editor.row, 8);
    EXPECT_EQ(t.editor.cursorColumn, 5);
    EXPECT_TRUE(test::statusShows(run.vga(), status("Undone: ", "note").c_str()));
}

TEST(UndoInTheProgram, UndoWhileTheSongPlaysChangesTheSongAndPlayGoesOn) {
    RunningVorbix run;
    Tracker& t = run.t();
    fillSong(run);
    const auto before = test::songImage(t.song);
    run.clickButton(kButtonCut);  // pattern 0 emptied
    const auto after = test::songImage(t.song);
    run.clickButton(kButtonPlaySong);
    run.host.runFor(500);
    ASSERT_EQ(t.play.playing, kPlaying);
    // Each key gets 150 ms of playing time. The song flips between the two images each time, and
    // play keeps running.
    for (int i = 0; i < 5; ++i) {
        run.key(kCtrlZ, 150);
        EXPECT_EQ(test::songImage(t.song), before);
        run.key(kCtrlY, 150);
        EXPECT_EQ(test::songImage(t.song), after);
    }
    EXPECT_EQ(t.play.playing, kPlaying);
}

// A note sets edited and the save clears it. Another note sets it again. Undo returns to the saved
// state, 0. A second undo goes back before the save, so edited is set. Redo returns to 0.
TEST(UndoInTheProgram, TheEditedFlagFollowsTheSavedState) {
    RunningVorbix run;
    Tracker& t = run.t();
    editModeOn(run);
    run.key({0x2C, 'z'});
    ASSERT_NE(t.song.edited, 0);
    std::strcpy(t.fields.filename, "tune.vxm");
    run.clickButton(kButtonSaveTune);
    ASSERT_EQ(t.song.edited, 0);
    run.key({0x2C, 'z'});
    EXPECT_NE(t.song.edited, 0);
    run.key(kCtrlZ);
    EXPECT_EQ(t.song.edited, 0) << "back to what the file holds";
    run.key(kCtrlZ);
    EXPECT_NE(t.song.edited, 0) << "before the save";
    run.key(kCtrlY);
    EXPECT_EQ(t.song.edited, 0);
}

TEST(UndoInTheProgram, LoadingASongStartsANewHistory) {
    RunningVorbix run;
    Tracker& t = run.t();
    {
        // A separate song is written straight to the emulated disk, so the program sees it only
        // when it reads the list again.
        PatternMemory memory;
        Song song{};
        memory.attachTo(song);
        clearSongData(song);
        resetInstruments(song);
        std::strcpy(song.name, "Loaded");
        song.patterns[0][0] = 0x12;
        ASSERT_EQ(saveModuleFile(run.pc().dos, "LOADED.VXM", song, ModuleVariant::plain).status, FileSaveStatus::saved);
    }
    editModeOn(run);
    run.key({0x2C, 'z'});
    std::strcpy(t.fields.filename, "tune.vxm");
    run.clickButton(kButtonSaveTune);  // saved, so the load asks nothing; the list is read again
    // The list: C:, LOADED.VXM, TUNE.VXM.
    run.click(450, 54 + 12 + 5);
    ASSERT_STREQ(t.song.name, "Loaded");
    const auto loaded = test::songImage(t.song);
    // The load started a new history with nothing to undo, so the loaded song and edited 0 remain.
    run.key(kCtrlZ);
    EXPECT_EQ(test::songImage(t.song), loaded);
    EXPECT_EQ(t.song.edited, 0);
}

}  // namespace
}  // namespace vx
