/*
 * Loads an instrument file into the current instrument slot and saves that slot as an instrument
 * file. A load decodes the file's register bytes, names the instrument after the "Filename:"
 * field, and replaces the slot in one step while interrupts are off, because play may be running.
 * A save encodes the slot, writes it through the safe-save routine, and rereads the directory on
 * success so the new file appears in the list.
 */
#include "files/instrument_file.h"

#include <algorithm>

#include "editors/instrument_editor.h"
#include "editors/undo_commands.h"
#include "files/file_browser.h"
#include "files/file_image.h"
#include "files/safe_save.h"
#include "platform/dos.h"
#include "screen/status_line.h"
#include "shell/text_fields.h"
#include "shell/tracker.h"

namespace vx {
namespace {

constexpr char kLoadedMessage[] = "Instrument has been loaded.     ";
constexpr char kSavedMessage[] = "Instrument has been saved.      ";
constexpr char kCannotCreateMessage[] = "Unable to open file.            ";
constexpr char kWriteFailedMessage[] = "Error while saving instrument!? ";
static_assert(sizeof kLoadedMessage - 1 == kStatusLength && sizeof kSavedMessage - 1 == kStatusLength &&
              sizeof kCannotCreateMessage - 1 == kStatusLength && sizeof kWriteFailedMessage - 1 == kStatusLength);

}  // namespace

void readInstrumentFile(Tracker& t, int handle) {
    // Reads at most kInstrumentFileReadLimit bytes; a read failure is not checked here, and the
    // bytes read before it are decoded all the same.
    const FileImage file = readFileImage(t.pc.dos, handle, kInstrumentFileReadLimit);
    readInstrumentFile(t, file.bytes);
}

void readInstrumentFile(Tracker& t, std::span<const uint8_t> file) {
    const InstrumentFileContents contents = decodeInstrumentFile(file);

    // A copy of the current instrument keeps every field the file does not set; only the name and
    // registers are replaced.
    Instrument loaded = t.song.instruments[t.editor.currentInstrument];
    std::fill(std::begin(loaded.name), std::end(loaded.name), kNameBlank);
    const char* name = t.fields.filename;
    // The name comes from the field's first kFilenameMaxLength characters, with spaces turned into
    // kNameBlank and the rest of the name left blank.
    for (int i = 0; i < kFilenameMaxLength && name[i] != '\0'; ++i)
        loaded.name[i] = name[i] == ' ' ? kNameBlank : static_cast<uint8_t>(name[i]);
    std::copy(std::begin(contents.registers), std::end(contents.registers), loaded.registers);
    {
        // Play goes on: the replay must not start a note from half an instrument.
        InterruptsDisabled guard(t.pc.interruptFlag());
        // The change is named and the slot written in the same guarded step, so the replay sees
        // either the old instrument or the new one.
        nameSongChange(t, "instrument load");
        t.song.instruments[t.editor.currentInstrument] = loaded;
    }
    drawInstrumentList(t);
    showStatus(t, kLoadedMessage);
}

void writeInstrumentFile(Tracker& t) {
    const InstrumentFileImage image = encodeInstrumentFile(t.song.instruments[t.editor.currentInstrument]);
    // A single piece: the whole file is the encoded instrument image.
    const std::span<const uint8_t> pieces[] = {image};
    switch (saveFileSafely(t.pc.dos, t.fields.filename, pieces)) {
        case FileSaveStatus::saved:
            showStatus(t, kSavedMessage);
            // Both modes' list positions go back to the top, as after any reread.
            readDirectory(t);
            drawList(t);
            break;
        case FileSaveStatus::cannotCreate:
        case FileSaveStatus::cannotReplace:
            showStatus(t, kCannotCreateMessage);
            break;
        case FileSaveStatus::writeFailed:
            // Nothing was saved and a file of that name keeps what it held:
            // saying so beats a success message.
            showStatus(t, kWriteFailedMessage);
            break;
    }
}

}  // namespace vx
