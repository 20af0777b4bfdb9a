/*
 * Drives the running program through its quit question and its nuke box, by keys and by pointer
 * actions, and checks what each answer ends, clears or leaves, and which status message it shows.
 * The table-driven tests start a fresh RunningVorbix for each case, open the box, run the case's
 * answer lambda and then read the result, so no answer reaches the next case. Picture checks
 * compare the four planes of video memory and leave out the status line, where the answer writes
 * its message. Button positions are pixel constants, and the quit and nuke buttons share kButtonY.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "screen/screen_layout.h"
#include "shell/dialogs.h"
#include "ui_fixture.h"

namespace vx {
namespace {

using namespace test::keys;
using test::RunningVorbix;

// The question box with the window at the top: its buttons on y 261..281.
constexpr int kButtonY = 192 + 69 + 10;
// Each x is a button's left edge plus 28: 452 for YεS and 268 for NoPε, the same offset the nuke
// buttons use below.
constexpr int kYesX = 424 + 28, kNoX = 240 + 28;

// One way of answering the quit question: `answer` acts on a program whose question is already
// open, and `quits` says whether the program must then have ended.
struct QuitCase {
    const char* name;
    std::function<void(RunningVorbix&)> answer;
    bool quits;
};

const QuitCase kQuitCases[] = {
    {"y", [](RunningVorbix& r) { r.key(character('y')); }, true},
    {"Y", [](RunningVorbix& r) { r.key(character('Y')); }, true},
    {"Enter", [](RunningVorbix& r) { r.key(kEnter); }, true},
    {"click on YεS", [](RunningVorbix& r) { r.click(kYesX, kButtonY); }, true},
    {"n", [](RunningVorbix& r) { r.key(character('n')); }, false},
    {"N", [](RunningVorbix& r) { r.key(character('N')); }, false},
    {"Escape", [](RunningVorbix& r) { r.key(kEscape); }, false},
    {"click on NoPε", [](RunningVorbix& r) { r.click(kNoX, kButtonY); }, false},
    {"YεS pressed, released off it",
     [](RunningVorbix& r) {
         // The press is on YεS but the pointer moves to y 301, below the buttons' 261..281, before
         // release, so a press alone must not end the program.
         r.press(kYesX, kButtonY);
         r.moveTo(kYesX, kButtonY + 30);
         r.release();
     },
     false},
    {"NoPε pressed, released on YεS",
     [](RunningVorbix& r) {
         // The press picks NoPε; moving onto YεS before release must not turn it into a yes.
         r.press(kNoX, kButtonY);
         r.moveTo(kYesX, kButtonY);
         r.release();
     },
     false},
};

TEST(QuitQuestion, OnlyYesEndsTheProgram) {
    for (const QuitCase& c : kQuitCases) {
        SCOPED_TRACE(c.name);
        RunningVorbix run;
        run.moveTo(600, 400);
        run.key(kEscape);
        ASSERT_FALSE(run.host.finished());
        c.answer(run);
        // Gives the program time to finish ending before finished() is read.
        run.host.runFor(1000);
        EXPECT_EQ(run.host.finished(), c.quits);
        if (c.quits) {
            EXPECT_EQ(run.host.exitCode(), 0);
        } else {
            // A declined question leaves kAllRightMessage on the status line.
            EXPECT_TRUE(test::statusShows(run.vga(), kAllRightMessage));
        }
    }
}

TEST(QuitQuestion, OtherKeysAndClicksBesideTheButtonsLeaveItOpen) {
    RunningVorbix run;
    run.moveTo(600, 400);
    // `before` is compared after the answer to check the restore; `open` is compared while the box
    // waits, to check that nothing drew over it.
    const test::PicturePlanes before = test::picturePlanes(run.vga());
    run.key(kEscape);
    const test::PicturePlanes open = test::picturePlanes(run.vga());
    run.key(character('x'));
    run.key(kSpace);
    run.key(kF1);
    run.click(300, 230);  // inside the box, on no button
    run.click(100, 600);  // outside the box
    EXPECT_FALSE(run.host.finished());
    EXPECT_EQ(test::differingBytes(open, test::picturePlanes(run.vga())), 0) << "the box is still there";
    // currentInstrument starts at 0, so 0 here shows that neither the keys nor the clicks reached
    // the editor.
    EXPECT_EQ(run.t().editor.currentInstrument, 0) << "the main screen is dead meanwhile";
    run.key(character('n'));
    // The status line is left out of the comparison because the answer writes its message there.
    EXPECT_EQ(test::differingBytes(before, test::picturePlanes(run.vga()), test::kStatusLine), 0);
}

TEST(QuitQuestion, PutsBackExactlyThePictureItCovered) {
    RunningVorbix run;
    // Something under the box that the drawing of the screen did not make.
    run.click(40 + 3 * 72, 240);  // channel 3 muted: its picture lies under the box
    run.moveTo(600, 400);
    const test::PicturePlanes before = test::picturePlanes(run.vga());
    run.key(kEscape);
    // More than 3000 changed bytes shows that the box really covers the muted channel's picture.
    EXPECT_GT(test::differingBytes(before, test::picturePlanes(run.vga())), 3000) << "the box is drawn";
    run.key(character('n'));
    // Equality outside the status line holds only if the box saved what lay under it, muted
    // channel included, and put it back.
    EXPECT_EQ(test::differingBytes(before, test::picturePlanes(run.vga()), test::kStatusLine), 0);
}

TEST(QuitQuestion, TheBoxStaysWhereItWasDrawnWhileTheWindowScrolls) {
    RunningVorbix run;
    run.moveTo(600, 400);
    const test::PicturePlanes before = test::picturePlanes(run.vga());
    run.key(kEscape);
    const test::PicturePlanes open = test::picturePlanes(run.vga());
    // Moving the pointer to y 697 scrolls the window to 218 even while the box is open, yet the
    // planes stay byte for byte as they were.
    run.moveTo(600, 697);
    EXPECT_EQ(run.t().screen.scrollTop, 218) << "the window follows the pointer";
    EXPECT_EQ(test::differingBytes(open, test::picturePlanes(run.vga())), 0) << "nothing redrawn";
    run.key(character('N'));
    EXPECT_FALSE(run.host.finished());
    EXPECT_EQ(test::differingBytes(before, test::picturePlanes(run.vga()), test::kStatusLine), 0);
}

TEST(QuitQuestion, AKeyPressedWithTheLeftButtonDownIsThrownAway) {
    RunningVorbix run;
    run.key(kEscape);
    // With the left button down, here outside the box, the Enter that follows is dropped rather
    // than kept: after release the buffer is empty and the program still runs.
    run.press(100, 600);
    run.key(kEnter);
    EXPECT_FALSE(run.host.finished());
    run.release();
    EXPECT_FALSE(run.host.finished());
    EXPECT_EQ(run.pc().keyboard.buffered(), 0u);
    run.key(kEnter, 1000);
    EXPECT_TRUE(run.host.finished());
}

TEST(QuitQuestion, TheBoxAsDrawn) {
    RunningVorbix run;
    run.moveTo(600, 400);
    run.key(kEscape);
    test::expectGolden(run.host.frame(), "quit_box");
}

// A song with something in every part that a nuke may clear.
void fillSong(Tracker& t) {
    // Each value differs from what a nuke leaves, so songIsClear and songIsIntact can tell which
    // parts were cleared; instrument 3's carrier register is the only instrument change.
    std::strcpy(t.song.name, "Sunrise");
    std::strcpy(t.song.author, "Somebody");
    t.song.songLength = 5;
    t.song.orderTable[2] = 7;
    t.song.patterns[7][100] = 0x12;
    t.song.instruments[3].registers[kCar40] = 0x3F;
    t.editor.orderPosition = 3;
}

// Instruments are not read here. instrumentsAreDefault checks them on their own, so a song nuke
// and an instrument nuke can be told apart.
bool songIsClear(const Tracker& t) {
    return t.song.name[0] == 0 && t.song.author[0] == 0 && t.song.songLength == 1 && t.song.orderTable[2] == 0 &&
           t.song.patterns[7][100] == 0 && t.editor.orderPosition == 0;
}

// Not the negation of songIsClear: a half-cleared song fails both, and the test checks each one
// against songCleared.
bool songIsIntact(const Tracker& t) {
    return std::strcmp(t.song.name, "Sunrise") == 0 && std::strcmp(t.song.author, "Somebody") == 0 &&
           t.song.songLength == 5 && t.song.orderTable[2] == 7 && t.song.patterns[7][100] == 0x12 &&
           t.editor.orderPosition == 3;
}

// Compares each instrument byte for byte with a fresh default; the 3Fh that fillSong puts into
// instrument 3 is enough to give false.
bool instrumentsAreDefault(const Tracker& t) {
    const Instrument d = Instrument::defaultInstrument();
    for (const Instrument& i : t.song.instruments)
        if (std::memcmp(&i, &d, sizeof d) != 0)
            return false;
    return true;
}

// One answer to the nuke box: the parts it must clear, the status message it must leave, and
// whether it ends a block marking (markStart back to kNoMark).
struct NukeCase {
    const char* name;
    std::function<void(RunningVorbix&)> answer;
    bool songCleared, instrumentsReset;
    const char* status;
    bool endsMarking;
};

// Left edge plus 28 of each nuke button, on the quit question's kButtonY: 252, 340, 404 and 468.
constexpr int kNukeNopeX = 224 + 28, kNukeInstrumentsX = 312 + 28, kNukeSongX = 376 + 28, kNukeAllX = 440 + 28;

const NukeCase kNukeCases[] = {
    {"NoPε", [](RunningVorbix& r) { r.click(kNukeNopeX, kButtonY); }, false, false, kWelcomeMessage, false},
    {"iNSTR.", [](RunningVorbix& r) { r.click(kNukeInstrumentsX, kButtonY); }, false, true, kAllRightMessage, true},
    {"SoNG", [](RunningVorbix& r) { r.click(kNukeSongX, kButtonY); }, true, false, kAllRightMessage, true},
    {"ALL", [](RunningVorbix& r) { r.click(kNukeAllX, kButtonY); }, true, true, kAllRightMessage, true},
    {"released off SoNG",
     [](RunningVorbix& r) {
         // Released 40 below SoNG: nothing is cleared, yet the status shows kAbortedMessage and
         // the marking still ends.
         r.press(kNukeSongX, kButtonY);
         r.moveTo(kNukeSongX, kButtonY + 40);
         r.release();
     },
     false, false, kAbortedMessage, true},
    {"keys first, then SoNG",
     [](RunningVorbix& r) {
         // The nuke box ignores these keys, Enter and y included; only the later click on SoNG
         // answers it.
         for (BiosKey key : {kEnter, character('y'), kEscape, character('n')})
             r.key(key);
         r.click(kNukeSongX, kButtonY);
     },
     true, false, kAllRightMessage, true},
};

TEST(Nuke, EachAnswerClearsItsPartOfTheSong) {
    for (const NukeCase& c : kNukeCases) {
        SCOPED_TRACE(c.name);
        RunningVorbix run;
        Tracker& t = run.t();
        fillSong(t);
        t.block.markStart = 4;
        run.clickButton(kButtonNuke);
        c.answer(run);
        ASSERT_FALSE(run.host.finished());
        EXPECT_EQ(songIsClear(t), c.songCleared);
        EXPECT_EQ(songIsIntact(t), !c.songCleared);
        EXPECT_EQ(instrumentsAreDefault(t), c.instrumentsReset);
        EXPECT_TRUE(test::statusShows(run.vga(), c.status));
        EXPECT_EQ(t.block.markStart, c.endsMarking ? kNoMark : 4);
        if (c.songCleared) {
            // Clearing the song also empties the name and author text fields, not only the song
            // data.
            EXPECT_EQ(t.fields.fields[kSongnameField].length, 0);
            EXPECT_EQ(t.fields.fields[kAuthorField].length, 0);
        }
        // The yes/no list is back for the next question.
        run.key(kEscape);
        // Enter on the quit question only ends the program if that question works as usual after
        // the nuke.
        run.key(kEnter, 1000);
        EXPECT_TRUE(run.host.finished());
    }
}

TEST(Nuke, ClearingTheSongStopsPlayAndKeepsTheFileName) {
    RunningVorbix run;
    Tracker& t = run.t();
    fillSong(t);
    run.click(440, 34);
    run.type("OLD.VXM");
    run.key(kEnter);
    run.clickButton(kButtonPlaySong);
    ASSERT_EQ(t.play.playing, 0xFF);
    // A speed other than kDefaultSpeed, so that the reset done by the nuke can be seen.
    t.play.speed = 3;
    run.clickButton(kButtonNuke);
    run.click(kNukeSongX, kButtonY);
    EXPECT_EQ(t.play.playing, 0);
    EXPECT_EQ(t.play.speed, kDefaultSpeed) << "playback defaults";
    EXPECT_STREQ(t.fields.filename, "OLD.VXM");
    EXPECT_EQ(t.fields.fields[kFilenameField].length, 7);
}

}  // namespace
}  // namespace vx
