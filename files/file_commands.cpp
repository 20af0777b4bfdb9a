/*
 * Carries out the file buttons and the file list: saves of the song (plain or packed) and of the
 * current instrument, scrolling and clicking in the list, and a file named at program start. Each
 * save and load works on the name in the "Filename:" field, `t.fields.filename`. A save first puts
 * the extension on that name and, if the file exists, asks before going on; a successful save
 * rereads the directory so the new file shows in the list. A click on a file, or a file given at
 * start, puts its name into that field and then calls the loader, so loading always goes through
 * the field.
 */
#include "files/file_commands.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editors/block_operations.h"
#include "editors/undo_commands.h"
#include "files/file_browser.h"
#include "files/file_loader.h"
#include "files/instrument_file.h"
#include "files/module_file.h"
#include "screen/drawing.h"
#include "screen/status_line.h"
#include "screen/text.h"
#include "shell/dialogs.h"
#include "shell/input_dispatch.h"
#include "shell/recovery_copy.h"
#include "shell/text_fields.h"
#include "shell/tracker.h"

namespace vx {

namespace {

constexpr char kModuleExtension[] = ".vxm";
constexpr size_t kExtensionLength = 4;
// For "SONG" the scan stops at the terminator (at = 4); for "ABCDEFGHIJ", with no "." in the first
// nine, it reaches 9 and the extension then goes after the eighth character.
constexpr size_t kExtensionScan = 9;  // the "." is looked for among this many characters
constexpr size_t kLongestBaseName = 8;

constexpr char kUnableToOpenMessage[] = "Unable to open file.            ";
constexpr char kSaveErrorMessage[] = "Error while saving module!?     ";
constexpr char kModuleSavedMessage[] = "Module has been saved.          ";
constexpr char kSavingPatternTemplate[] = "Saving pattern: 00/00           ";
constexpr char kWritingPackedMessage[] = "Writing optimized patterndata...";
constexpr char kEfficiencyText[] = "Done! Efficiency is about ";
static_assert(sizeof kUnableToOpenMessage - 1 == kStatusLength && sizeof kSaveErrorMessage - 1 == kStatusLength &&
              sizeof kModuleSavedMessage - 1 == kStatusLength && sizeof kSavingPatternTemplate - 1 == kStatusLength &&
              sizeof kWritingPackedMessage - 1 == kStatusLength);
// Column offsets into the status text where formatTwoDigits writes, e.g. "Saving pattern: 03/12".
constexpr int kSavingPatternField = 16;  // "00" of the pattern being written
constexpr int kHighestPatternField = 19;

// Where the file name field's text is drawn when the browser fills it in.
constexpr int kFilenameFrameX = 429;
constexpr int kFilenameFrameY = 27;
constexpr int kFilenameFrameWidth = 268;
constexpr int kFilenameFrameHeight = 14;
constexpr int kFilenameTextLine = 29;
constexpr int kFilenameByteColumn = 54;

// std::to_string gives e.g. "Done! Efficiency is about 87%"; resize pads it with spaces to the
// status width, or cuts it if longer, so the status line is always fully overwritten.
std::string efficiencyMessage(int percent) {
    std::string message = kEfficiencyText + std::to_string(percent) + "%";
    message.resize(kStatusLength, ' ');
    return message;
}

void showSaveOutcome(Tracker& t, const ModuleSaveResult& result, ModuleVariant variant) {
    switch (result.status) {
        case FileSaveStatus::saved:
            // Only a file that holds the whole song makes the song "saved".
            t.song.edited = 0;
            markSongSaved(t);
            dropRecoveryCopy(t);
            if (variant == ModuleVariant::packed)
                showStatus(t, efficiencyMessage(result.image.efficiency).c_str());
            else
                showStatus(t, kModuleSavedMessage);
            // The directory is read again so the file just written shows in the list; this also
            // puts both browser modes' top lines back to 0.
            readDirectory(t);
            drawList(t);
            break;
        // Both failures come before any data reaches the file, so they share one message.
        case FileSaveStatus::cannotCreate:
        case FileSaveStatus::cannotReplace:
            showStatus(t, kUnableToOpenMessage);
            break;
        case FileSaveStatus::writeFailed:
            showStatus(t, kSaveErrorMessage);
            break;
    }
}

void saveModule(Tracker& t, ModuleVariant variant) {
    applyExtension(t, kModuleExtension);
    if (!confirmOverwrite(t)) {
        showAborted(t);
        return;
    }
    // Left empty for the packed save, which reports a single status message instead of per-pattern
    // progress.
    BeforePatternWrite progress;
    char status[kStatusLength + 1];
    if (variant == ModuleVariant::packed) {
        showStatus(t, kWritingPackedMessage);
    } else {
        // The callback holds `status` and `t` by reference, so it is valid only during the
        // saveModuleFile call below. On pattern 0 it resets the text from the template and writes
        // the highest pattern number once; every later call changes only the current pattern's
        // digits.
        progress = [&](int pattern, int highestPattern) {
            if (pattern == 0) {
                std::memcpy(status, kSavingPatternTemplate, sizeof status);
                formatTwoDigits(uint8_t(highestPattern), status, kHighestPatternField);
                endMarking(t);
            }
            formatTwoDigits(uint8_t(pattern), status, kSavingPatternField);
            showStatus(t, status);
        };
    }
    showSaveOutcome(t, saveModuleFile(t.pc.dos, t.fields.filename, t.song, variant, progress), variant);
}

// What a click on a file's line does: its name into the file name field, then the loader.
void loadListedFile(Tracker& t, const char* name) {
    // Clears the frame first so a shorter name leaves no trace of the previous one.
    fillRect(t, kFilenameFrameX, kFilenameFrameY, kFilenameFrameWidth, kFilenameFrameHeight, 0, kPicturePlanes);
    drawCellText(t, kFilenameTextLine, kFilenameByteColumn, name);
    // Copies the full kFileNameBytes, so `name` must be a buffer of that size, as the list entries
    // and openFileAtStart's local name are.
    std::memcpy(t.fields.filename, name, kFileNameBytes);
    TextField& field = t.fields.fields[kFilenameField];
    field.length = uint8_t(std::strlen(name));
    // The cursor is pulled back onto the new text; with length 5 a cursor at 9 becomes 5.
    field.cursor = std::min(field.cursor, field.length);
    loadFile(t);
}

}  // namespace

// Traced: "TUNE.MOD" stops at the "." (at = 4) and becomes "TUNE.vxm"; "TUNE.vxm" matches at that
// point and is left as it is, returning false.
bool putExtension(char name[kTextBytes], const char* extension) {
    size_t at = 0;
    while (at < kExtensionScan && name[at] != '.' && name[at] != '\0')
        ++at;
    if (at == kExtensionScan)
        at = kLongestBaseName;
    if (std::memcmp(name + at, extension, kExtensionLength) == 0)
        return false;
    std::memcpy(name + at, extension, kExtensionLength);
    name[at + kExtensionLength] = '\0';
    return true;
}

void applyExtension(Tracker& t, const char* extension) {
    if (putExtension(t.fields.filename, extension))
        refreshTextFields(t);
}

bool confirmOverwrite(Tracker& t) {
    const int handle = t.pc.dos.open(t.fields.filename);
    if (handle < 0)
        return true;
    t.pc.dos.close(handle);
    // Only the answer's low byte counts: 0 means the save may overwrite.
    return (ask(t, kFileExistsQuestion) & 0xFF) == 0;
}

void saveTune(Tracker& t) {
    saveModule(t, ModuleVariant::plain);
}

void savePacked(Tracker& t) {
    saveModule(t, ModuleVariant::packed);
}

// "Save instr.": the instrument file's own command.
void saveInstrument(Tracker& t) {
    applyExtension(t, ".ins");
    if (!confirmOverwrite(t))
        return;  // no "aborted" here, unlike the module saves
    writeInstrumentFile(t);
}

void fileListUp(Tracker& t) {
    if (t.browser.topLine == 0)
        return;
    --t.browser.topLine;
    drawList(t);
}

void fileListDown(Tracker& t) {
    if (t.browser.displayCount <= t.browser.topLine + kVisibleListLines)
        return;
    ++t.browser.topLine;
    drawList(t);
}

void switchBrowserLists(Tracker& t) {
    // Each mode keeps its own scroll position: the one being left is stored, the stored one is
    // brought back.
    std::swap(t.browser.topLine, t.browser.otherModeTopLine);
    buildDisplayList(t);
    drawList(t);
}

void clickListLine(Tracker& t, int row) {
    const FileListEntry* shown = visibleEntry(t, row);
    if (!shown)
        return;
    // Entering a directory reads the list anew: keep the entry as it was clicked.
    const FileListEntry entry = *shown;
    switch (entry.fileClass) {
        case kDirectory:
            enterDirectory(t, entry.name);
            return;
        case kDrivePresent:
            // Drive entries' names start with the drive letter, so "C..." gives drive 2.
            enterDrive(t, uint8_t(entry.name[0] - 'A'));
            return;
        default:
            break;
    }
    loadListedFile(t, entry.name);
}

void openFileAtStart(Tracker& t, const std::string& dosName) {
    char name[kFileNameBytes] = {};
    // A name that does not fit leaves `name` empty, and the empty name is treated below as a file
    // that cannot be opened.
    if (dosName.size() < kFileNameBytes)
        listedName(dosName.c_str(), name);
    const int handle = name[0] != '\0' ? t.pc.dos.open(name) : -1;
    if (handle < 0) {
        showStatus(t, kUnableToOpenMessage);
        return;
    }
    t.pc.dos.close(handle);

    // Its line of the list, in the mode that lists it, in sight.
    BrowserState& browser = t.browser;
    // The search starts after the six drive slots, so only directories and files are compared.
    for (uint16_t i = kDriveSlots; i < browser.fullCount; ++i) {
        const FileListEntry& entry = browser.full[i];
        if (std::strcmp(entry.name, name) != 0)
            continue;
        const bool instrument = entry.fileClass == kInstrumentFile;
        if (instrument != (t.input.browserMode == BrowserMode::Instruments))
            switchBrowserMode(t);
        for (uint16_t d = 0; d < browser.displayCount; ++d) {
            if (browser.display[d] != i)
                continue;
            // The top line is clamped so the last page stays full: with 20 displayed entries and
            // the file at display index 15, lastTop is 12 and the file appears on visible row 3.
            const int lastTop = std::max(0, int(browser.displayCount) - kVisibleListLines);
            browser.topLine = uint16_t(std::min<int>(d, lastTop));
            drawList(t);
        }
        break;
    }
    // The file is loaded even when it has no line in the list.
    loadListedFile(t, name);
}

}  // namespace vx
