/*
 * Edits the three text fields (file name, song name, author) in place. A click activates one field
 * and places its cursor; on each main-loop pass, textFieldKey feeds at most one waiting key to the
 * active field. The characters live in the song or in the file-name buffer, and each TextField
 * only keeps the length and the cursor. Every edit redraws the inside of the field's frame, then
 * the text and the cursor.
 */
#include "shell/text_fields.h"

#include <algorithm>
#include <cstring>

#include "editors/undo_commands.h"
#include "screen/drawing.h"
#include "screen/text.h"
#include "shell/tracker.h"

namespace vx {

namespace {

// Where each field sits: its frame (a box of the main screen), the first
// character's cell and how many characters it takes.
struct TextFieldPlace {
    uint16_t frameX, frameY, frameWidth, frameHeight;
    uint16_t textX, textY;
    uint8_t maxLength;
};

// The file name takes up to 12 characters and the names up to kTextBytes - 1, so a terminator
// always fits.
constexpr std::array<TextFieldPlace, kTextFieldCount> kTextFieldPlaces = {{
    {428, 26, 270, 16, 432, 29, kFilenameMaxLength},  // "Filename:"
    {84, 115, 202, 16, 88, 118, kTextBytes - 1},      // "Songname:"
    {84, 140, 202, 16, 88, 143, kTextBytes - 1},      // "Author:"
}};

constexpr int kCellWidth = 8;
constexpr int kCursorLines = 10;
constexpr uint8_t kCursorPlane = 0x01;

constexpr uint8_t kEnterScan = 0x1C;
constexpr uint8_t kEscapeScan = 0x01;
constexpr uint8_t kRightScan = 0x4D;
constexpr uint8_t kLeftScan = 0x4B;
constexpr uint8_t kHomeScan = 0x47;
constexpr uint8_t kEndScan = 0x4F;
constexpr uint8_t kDelScan = 0x53;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kFirstPrintable = 0x20;

constexpr char kSongNameChange[] = "song name";
constexpr char kAuthorChange[] = "author";

void paintCursor(Tracker& t, int number, bool on) {
    const TextFieldPlace& place = kTextFieldPlaces[number];
    // The cursor's x is the first cell plus 8 pixels per character: cursor 3 in the song name
    // gives 88 + 24 = 112.
    const int x = place.textX + kCellWidth * t.fields.fields[number].cursor;
    fillRect(t, x, place.textY, kCellWidth, kCursorLines, on ? 0xFF : 0x00, kCursorPlane);
}

void redraw(Tracker& t, int number) {
    const TextFieldPlace& place = kTextFieldPlaces[number];
    const TextField& field = t.fields.fields[number];
    // The inside of the frame, one pixel in from each edge, is cleared before the text is drawn
    // again.
    fillRect(t, place.frameX + 1, place.frameY + 1, place.frameWidth - 2, place.frameHeight - 2, 0);
    // Only the counted characters: a text that filled its 24 bytes without
    // a zero must not run on into what follows it.
    char shown[kTextBytes] = {};
    std::memcpy(shown, textFieldText(t, number), field.length);
    // Cell text takes a column, so the pixel x is divided by 8: 432 gives column 54.
    drawCellText(t, place.textY, place.textX / kCellWidth, shown);
    paintCursor(t, number, true);
}

bool inside(const TextFieldPlace& place, int x, int y) {
    // Bounds are inclusive, so a click on the frame line itself counts as inside.
    return place.frameX <= x && x <= place.frameX + place.frameWidth && place.frameY <= y &&
           y <= place.frameY + place.frameHeight;
}

// The cursor moves: off at the old place, on at the new one.
void moveCursor(Tracker& t, int number, int to) {
    paintCursor(t, number, false);
    t.fields.fields[number].cursor = static_cast<uint8_t>(to);
    paintCursor(t, number, true);
}

void editingKey(Tracker& t, int number, BiosKey key) {
    TextField& field = t.fields.fields[number];
    char* text = textFieldText(t, number);
    // A zero character marks an extended key, for which only the scan code matters.
    if (key.character == 0) {
        switch (key.scan) {
            case kRightScan:
                if (field.cursor < field.length)
                    moveCursor(t, number, field.cursor + 1);
                break;
            case kLeftScan:
                if (field.cursor > 0)
                    moveCursor(t, number, field.cursor - 1);
                break;
            case kHomeScan:
                moveCursor(t, number, 0);
                break;
            case kEndScan:
                moveCursor(t, number, field.length);
                break;
            case kDelScan:
                if (field.cursor < field.length) {
                    // Del pulls the characters after the cursor left by one and the cursor stays
                    // put: "abcd" with cursor 1 becomes "acd".
                    std::memmove(text + field.cursor, text + field.cursor + 1, field.length - field.cursor - 1u);
                    text[--field.length] = '\0';
                    redraw(t, number);
                }
                break;
            default:
                break;
        }
        return;
    }
    // Enter and Escape both only deactivate the field; the text typed so far stays.
    if (key.scan == kEnterScan || key.scan == kEscapeScan) {
        deactivateTextField(t);
        return;
    }
    if (key.character == kBackspace) {
        if (field.cursor > 0) {
            // Backspace shifts the tail from the cursor one place left over the character before
            // it, then moves the cursor back.
            std::memmove(text + field.cursor - 1, text + field.cursor, field.length - field.cursor);
            text[--field.length] = '\0';
            --field.cursor;
            redraw(t, number);
        }
        return;
    }
    if (key.character >= kFirstPrintable) {
        // A full field ignores printable keys. When there is room, the tail moves one place right
        // to open a gap at the cursor.
        if (field.length < kTextFieldPlaces[number].maxLength) {
            std::memmove(text + field.cursor + 1, text + field.cursor, field.length - field.cursor);
            text[field.cursor] = static_cast<char>(key.character);
            text[++field.length] = '\0';
            ++field.cursor;
            redraw(t, number);
        }
    }
}

}  // namespace

char* textFieldText(Tracker& t, int field) {
    switch (field) {
        case kSongnameField:
            return t.song.name;
        case kAuthorField:
            return t.song.author;
        // Any other number, the file-name field included, selects the file-name buffer.
        default:
            return t.fields.filename;
    }
}

bool textFieldActive(const Tracker& t) {
    return t.fields.active != kNoTextField;
}

void textFieldKey(Tracker& t) {
    // The song-name and author fields are recorded as a song change before the key is applied; the
    // file name is not.
    if (!textFieldActive(t) || !t.pc.keyboard.keyWaiting())
        return;
    // What one activation of a field types is undone as one change.
    if (t.fields.active == kSongnameField)
        nameSongChange(t, kSongNameChange, t.fields.activations);
    else if (t.fields.active == kAuthorField)
        nameSongChange(t, kAuthorChange, t.fields.activations);
    editingKey(t, t.fields.active, t.pc.keyboard.readKey());
}

void activateTextFieldByClick(Tracker& t, int x, int y) {
    for (int number = 0; number < kTextFieldCount; ++number) {
        const TextFieldPlace& place = kTextFieldPlaces[number];
        if (!inside(place, x, y))
            continue;
        // Whichever field was active before loses its cursor first.
        deactivateTextField(t);
        TextField& field = t.fields.fields[number];
        // Counts cells from the frame's cell, one less for the border cell, then caps at the
        // length. A click at x 120 in the song name gives 15 - 10 - 1 = 4, the fifth character, or
        // the end of the text when it is shorter.
        int column = x / kCellWidth - place.frameX / kCellWidth;
        if (column > 0)
            --column;
        field.cursor = static_cast<uint8_t>(std::min<int>(column, field.length));
        t.fields.active = static_cast<int8_t>(number);
        ++t.fields.activations;
        redraw(t, number);
        return;
    }
}

void deactivateTextField(Tracker& t) {
    if (!textFieldActive(t))
        return;
    paintCursor(t, t.fields.active, false);
    t.fields.active = kNoTextField;
}

void redrawActiveTextField(Tracker& t) {
    if (textFieldActive(t))
        redraw(t, t.fields.active);
}

void drawTextFieldWithoutCursor(Tracker& t, int field) {
    redraw(t, field);
    paintCursor(t, field, false);
}

void refreshTextFields(Tracker& t) {
    for (int number = 0; number < kTextFieldCount; ++number) {
        t.fields.active = static_cast<int8_t>(number);
        TextField& field = t.fields.fields[number];
        // The length is recounted from the text, at most 23, and the cursor pulled within it: a
        // 5-character name pulls a cursor at 9 back to 5.
        field.length = static_cast<uint8_t>(strnlen(textFieldText(t, number), kTextBytes - 1));
        field.cursor = std::min(field.cursor, field.length);
        drawTextFieldWithoutCursor(t, number);
    }
    t.fields.active = kNoTextField;
}

}  // namespace vx
