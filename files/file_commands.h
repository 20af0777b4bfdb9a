#pragma once
#include <string>

#include "song/song.h"

namespace vx {

struct Tracker;

// The file buttons of the main screen.
void saveTune(Tracker& t);
void saveInstrument(Tracker& t);
void savePacked(Tracker& t);
// The list arrows: one entry up or down, within the display list.
void fileListUp(Tracker& t);
void fileListDown(Tracker& t);
// After the browser mode changed: exchanges the list's top line with the
// one kept for the other mode, builds the display list and draws it.
void switchBrowserLists(Tracker& t);
// A press on a visible line (0..7) of the file list.
void clickListLine(Tracker& t, int row);
// A file given when the program starts, by its DOS name in the current
// directory, opened as a click on its line would open it: the list turns to
// the mode that lists it and shows its line, the name goes into the file name
// field, the loader reads it. An empty name (no such file, or none that may
// be opened) or a file that cannot be opened shows "Unable to open file.".
void openFileAtStart(Tracker& t, const std::string& dosName);

// Shared by the save commands.

// Makes the name end in the four-character extension (".vxm", ".ins"): it
// goes where the first "." or the end of the name is met among the first
// nine characters, else after the eighth. False when the name already had it.
bool putExtension(char name[kTextBytes], const char* extension);
// putExtension on the "Filename:" field; the fields are redrawn when it changed.
void applyExtension(Tracker& t, const char* extension);
// Whether a save may go on: asks "File already exists..." when a file of the
// field's name can be opened; true only for "YεS" or no such file.
bool confirmOverwrite(Tracker& t);

}  // namespace vx
