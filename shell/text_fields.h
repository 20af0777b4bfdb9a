#pragma once
#include <array>
#include <cstdint>

#include "song/song.h"

namespace vx {

struct Tracker;

enum TextFieldNumber : uint8_t { kFilenameField, kSongnameField, kAuthorField, kTextFieldCount };
constexpr int8_t kNoTextField = -1;
constexpr int kFilenameMaxLength = 12;

// A text field's editing state. Its characters live elsewhere: the file name
// below, the song's name and author in the song itself.
struct TextField {
    uint8_t cursor = 0;  // 0..length
    uint8_t length = 0;
};

// The "Filename:" field as a whole, for the browser mode that keeps one per mode.
struct FilenameField {
    char text[kTextBytes] = {};
    TextField field;
};

struct TextFieldsState {
    std::array<TextField, kTextFieldCount> fields{};
    char filename[kTextBytes] = {};  // the name that loading and saving use
    int8_t active = kNoTextField;
    uint32_t activations = 0;  // counts the clicks that made a field active
};

// The characters of a field (zero-terminated, at most 23 of them).
char* textFieldText(Tracker& t, int field);

bool textFieldActive(const Tracker& t);
// The active field handles at most one key.
void textFieldKey(Tracker& t);
// A click that no button took: the field whose frame holds the pointer
// becomes active, its cursor on the character under the pointer.
void activateTextFieldByClick(Tracker& t, int x, int y);
// Removes the cursor; no field is active.
void deactivateTextField(Tracker& t);
void redrawActiveTextField(Tracker& t);
// A field drawn afresh without its cursor, whether active or not.
void drawTextFieldWithoutCursor(Tracker& t, int field);
// After the texts were changed from outside: every field recounted and
// drawn without its cursor; no field is active afterwards.
void refreshTextFields(Tracker& t);

}  // namespace vx
