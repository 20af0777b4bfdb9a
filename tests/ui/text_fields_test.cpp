/*
 * Tests the file name, song name and author text fields in the running program. A click activates
 * a field, typed characters and editing keys change its text and cursor, and Enter, Escape or a
 * press elsewhere leaves it. Each edit case starts a fresh RunningVorbix, so no case sees
 * another's text. The song fields edit song.name and song.author themselves. refreshTextFields
 * recounts the field lengths after those strings change from outside.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/dialogs.h"
#include "shell/text_fields.h"
#include "ui_fixture.h"

namespace vx {
namespace {

using namespace test::keys;
using test::RunningVorbix;

// Where a click lands in each field: the frame's left edge, and a column.
struct FieldPlace {
    int frameX, y, textX;
};
// These entries are read by field number, in the order file name (y = 34), song name, then author.
// Each textX is frameX + 4, the byte after the frame.
constexpr FieldPlace kPlaces[] = {{428, 34, 432}, {84, 123, 88}, {84, 148, 88}};

struct EditCase {
    const char* name;
    int field;
    std::string typed;          // typed after a click at the frame's left edge
    std::vector<BiosKey> then;  // then these keys
    std::string text;
    uint8_t cursor;
};

// The file name keeps 12 characters and the song name 23, and extra ones are dropped. Backspace at
// column 0 and Delete at the end do nothing. A full field refuses even an insert at the start.
// Keys with character 0, control characters and Tab are ignored, while bytes 7Fh and above are
// typed like letters.
const EditCase kEditCases[] = {
    {"plain typing", kSongnameField, "Hello", {}, "Hello", 5},
    {"13th character of the file name", kFilenameField, "ABCDEFGHIJKLM", {}, "ABCDEFGHIJKL", 12},
    {"24th character of the song name",
     kSongnameField,
     "abcdefghijklmnopqrstuvwxyz",
     {},
     "abcdefghijklmnopqrstuvw",
     23},
    {"Backspace at 0", kAuthorField, "abc", {kHome, kBackspace}, "abc", 0},
    {"Backspace", kAuthorField, "abc", {kBackspace}, "ab", 2},
    {"Backspace in the middle", kAuthorField, "abcd", {kLeft, kBackspace}, "abd", 2},
    {"Del at the end", kAuthorField, "abc", {kDelete}, "abc", 3},
    {"Home then Del", kAuthorField, "abc", {kHome, kDelete}, "bc", 0},
    {"insert in the middle", kSongnameField, "ac", {kLeft, character('b')}, "abc", 2},
    {"Left at 0, Right at the end", kSongnameField, "ab", {kRight, kHome, kLeft, kLeft}, "ab", 0},
    {"End", kSongnameField, "abc", {kHome, kRight, kEnd}, "abc", 3},
    {"other extended keys", kSongnameField, "ab", {kUp, kF1, shiftF(3)}, "ab", 2},
    {"control characters", kSongnameField, "ab", {BiosKey{0x1E, 0x01}, kTab}, "ab", 2},
    {"characters above 7Fh", kSongnameField, "\x7F\xAB\xEE", {}, "\x7F\xAB\xEE", 3},
    {"full field, insert at the start", kFilenameField, "ABCDEFGHIJKL", {kHome, character('X')}, "ABCDEFGHIJKL", 0},
};

TEST(TextFields, EditingKeys) {
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(c.name);
        RunningVorbix run;
        run.click(kPlaces[c.field].frameX, kPlaces[c.field].y);
        ASSERT_EQ(run.t().fields.active, c.field);
        run.type(c.typed);
        for (BiosKey key : c.then)
            run.key(key);
        EXPECT_EQ(std::string(textFieldText(run.t(), c.field)), c.text);
        // The field keeps its own length count, so it is checked against the string separately.
        EXPECT_EQ(run.t().fields.fields[size_t(c.field)].length, c.text.size());
        EXPECT_EQ(run.t().fields.fields[size_t(c.field)].cursor, c.cursor);
        EXPECT_EQ(run.t().fields.active, c.field) << "still active";
        // Octave stays 0 only if no key reached the editor's key commands while the field was
        // active.
        EXPECT_EQ(run.t().editor.octave, 0) << "no key command ran";
    }
}

// Typing goes straight into song.name and song.author and leaves edited at 0.
TEST(TextFields, TheSongTextsAreTheFieldsAndTypingDoesNotMarkTheSongEdited) {
    RunningVorbix run;
    run.click(100, 123);
    run.type("Moon");
    run.click(100, 148);
    run.type("Team");
    EXPECT_STREQ(run.t().song.name, "Moon");
    EXPECT_STREQ(run.t().song.author, "Team");
    EXPECT_EQ(run.t().song.edited, 0);
}

// Plane 0 of the cursor cell: 8 pixels, 10 lines from the text's first line.
bool cursorAt(const Vga& vga, int textX, int y, int column) {
    // The cursor is a solid block of 10 lines in plane 0, and the line below it must not be solid.
    for (int line = 0; line < 10; ++line)
        if (vga.plane(0)[size_t(y + line) * 90 + size_t(textX / 8 + column)] != 0xFF)
            return false;
    return vga.plane(0)[size_t(y + 10) * 90 + size_t(textX / 8 + column)] != 0xFF;
}

TEST(TextFields, AClickPutsTheCursorUnderThePointerOrAfterTheText) {
    RunningVorbix run;
    struct Click {
        int x;
        uint8_t cursor;
    };
    // "Hello": the frame at 84 is byte 10; the text starts at byte 11.
    const Click clicks[] = {{84, 0}, {95, 0}, {96, 1}, {112, 3}, {127, 4}, {128, 5}, {280, 5}};
    run.click(100, 123);
    run.type("Hello");
    // The column is x / 8 − 11, held between 0 and the text length. x = 112 is byte 14, column 3;
    // x = 95 is byte 11, column 0; x = 280 gives 5, after the last letter.
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.x);
        run.click(c.x, 123);
        EXPECT_EQ(run.t().fields.fields[kSongnameField].cursor, c.cursor);
        // The text's first line is 118, five above the click's y, and the text starts at x = 88.
        EXPECT_TRUE(cursorAt(run.vga(), 88, 118, c.cursor));
    }
}

TEST(TextFields, EnterAndEscapeLeaveTheFieldWithItsText) {
    // After either key leaves the field, Escape no longer goes to it. The next Escape opens the
    // quit question, and Enter answers it within 1000 ms.
    for (BiosKey key : {kEnter, kEscape}) {
        RunningVorbix run;
        run.click(100, 123);
        run.type("Tune");
        run.key(key);
        EXPECT_EQ(run.t().fields.active, kNoTextField);
        EXPECT_STREQ(run.t().song.name, "Tune");
        EXPECT_FALSE(run.host.finished()) << "Escape only left the field";
        EXPECT_FALSE(cursorAt(run.vga(), 88, 118, 4)) << "cursor removed";
        run.key(kEscape);
        run.key(kEnter, 1000);
        EXPECT_TRUE(run.host.finished()) << "the second Escape asks to quit";
    }
}

TEST(TextFields, APressAnywhereLeavesTheFieldAndAnotherFieldTakesOver) {
    RunningVorbix run;
    run.click(100, 123);
    run.type("ab");
    run.click(500, 34);  // "Filename:"
    EXPECT_EQ(run.t().fields.active, kFilenameField);
    EXPECT_FALSE(cursorAt(run.vga(), 88, 118, 2));
    EXPECT_TRUE(cursorAt(run.vga(), 432, 29, 0));
    // A press on empty screen deactivates the field without activating another.
    run.click(600, 600);
    EXPECT_EQ(run.t().fields.active, kNoTextField);
    EXPECT_FALSE(cursorAt(run.vga(), 432, 29, 0));
}

// Right Ctrl is held for one step and released while a field is active, and play must not start.
TEST(TextFields, WhileAFieldIsActiveRightCtrlDoesNotPlay) {
    RunningVorbix run;
    run.click(100, 123);
    run.host.setShiftFlags(shift::kRightCtrl);
    run.host.runFor(test::kStep);
    run.host.setShiftFlags(0);
    run.host.runFor(test::kStep);
    EXPECT_EQ(run.t().play.playing, 0);
}

TEST(TextFields, RefreshRecountsTheTextsAndLeavesNoFieldActive) {
    RunningVorbix run;
    run.click(100, 123);
    run.type("Long song name");
    // A shorter name arrives from outside, as a loaded song brings it.
    std::strcpy(run.t().song.name, "Short");
    // Before the refresh the cursor sat at 14, past the new text. Afterwards the click past the
    // text and '!' land after "Short", which needs the recounted length 5.
    refreshTextFields(run.t());
    EXPECT_EQ(run.t().fields.active, kNoTextField);
    EXPECT_EQ(run.t().fields.fields[kSongnameField].length, 5);
    EXPECT_LE(run.t().fields.fields[kSongnameField].cursor, 5) << "the cursor stays within the text";
    run.click(280, 123);
    run.type("!");
    EXPECT_STREQ(run.t().song.name, "Short!");
}

}  // namespace
}  // namespace vx
