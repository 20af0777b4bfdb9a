#include "files/file_loader.h"

#include <algorithm>
#include <cstring>

#include "editors/instrument_editor.h"
#include "editors/pattern_editor.h"
#include "editors/pattern_table.h"
#include "editors/undo_commands.h"
#include "files/hsc_import.h"
#include "files/instrument_file.h"
#include "files/module_file.h"
#include "files/rad_import.h"
#include "files/sadt_import.h"
#include "screen/status_line.h"
#include "shell/dialogs.h"
#include "shell/play_commands.h"
#include "shell/recovery_copy.h"
#include "shell/text_fields.h"
#include "shell/tracker.h"
#include "song/chip_access.h"

namespace vx {

namespace {

constexpr char kLoadingModuleMessage[] = "Loading Adlibmodule...          ";
constexpr char kModuleLoadedMessage[] = "Module has been loaded.         ";
static_assert(sizeof kLoadingModuleMessage - 1 == kStatusLength && sizeof kModuleLoadedMessage - 1 == kStatusLength);

constexpr uint32_t kSignatureOffset = 1062;
constexpr size_t kSignatureCompared = 8;  // the ninth signature byte has never been looked at
constexpr size_t kVersionIndex = 9;       // within the ten bytes read at kSignatureOffset
constexpr char kSignature[] = "DrAVeNToR";

// Reads `count` bytes at `offset`; what the file does not hold stays zero.
void readAt(Dos& dos, int handle, uint32_t offset, uint8_t* out, uint16_t count) {
    std::fill(out, out + count, uint8_t(0));
    if (!dos.seek(handle, offset))
        return;
    uint8_t bytes[16] = {};
    const int32_t got = dos.read(handle, bytes, count);
    if (got > 0)
        std::copy(bytes, bytes + std::min<int32_t>(got, count), out);
}

FileMarks readMarks(Dos& dos, int handle) {
    FileMarks marks;
    readAt(dos, handle, 0, marks.start, sizeof marks.start);
    readAt(dos, handle, kSignatureOffset, marks.signature, sizeof marks.signature);
    return marks;
}

bool startsWith(const uint8_t* bytes, const char* text) {
    return std::memcmp(bytes, text, std::strlen(text)) == 0;
}

bool songPlaying(Tracker& t) {
    InterruptsDisabled guard(t.pc.interruptFlag());
    return t.play.playing != 0;
}

void readModuleIntoSong(Tracker& t, int handle) {
    if (!songLoadGuard(t))
        return;
    stopPlay(t);
    showStatus(t, kLoadingModuleMessage);
    // A header that cannot be read leaves the song as it was.
    if (readModuleFile(t.pc.dos, handle, t.song).status != ModuleReadStatus::loaded)
        return;
    setPlaybackDefaults(t);
    finishSongLoad(t);
    showStatus(t, kModuleLoadedMessage);
}

}  // namespace

LoadedFileKind recogniseFile(const char* name, const FileMarks& marks) {
    if (std::strstr(name, ".hsc"))
        return LoadedFileKind::hscSong;
    if (startsWith(marks.start, "SAdT"))
        return LoadedFileKind::sadtSong;
    if (startsWith(marks.start + 4, "by R"))
        return LoadedFileKind::radSong;
    if (std::memcmp(marks.signature, kSignature, kSignatureCompared) == 0) {
        const uint8_t version = marks.signature[kVersionIndex];
        return version == kPlainModuleVersion || version == kPackedModuleVersion ? LoadedFileKind::module
                                                                                 : LoadedFileKind::unknownModule;
    }
    return LoadedFileKind::instrumentFile;
}

bool songLoadGuard(Tracker& t) {
    if (t.song.edited && (ask(t, kTuneEditedQuestion) & 0xFF) != 0)
        return false;
    // The edits about to be replaced stay in the recovery copy.
    keepRecoveryCopyBeforeDiscard(t);
    return true;
}

void finishSongLoad(Tracker& t) {
    startNewHistory(t);
    t.editor.orderPosition = 0;
    t.editor.row = 0;
    refreshTextFields(t);
    drawPatternView(t);
    redrawPatternTable(t);
    drawInstrumentList(t);
}

void loadFile(Tracker& t) {
    const bool wasPlaying = songPlaying(t);
    Dos& dos = t.pc.dos;
    const int handle = dos.open(t.fields.filename);
    if (handle < 0)
        return;

    switch (recogniseFile(t.fields.filename, readMarks(dos, handle))) {
        case LoadedFileKind::module:
            readModuleIntoSong(t, handle);
            break;
        case LoadedFileKind::instrumentFile:
            readInstrumentFile(t, handle);
            break;
        case LoadedFileKind::hscSong:
            importHscSong(t, handle);
            break;
        case LoadedFileKind::sadtSong:
            importSadtSong(t, handle);
            break;
        case LoadedFileKind::radSong:
            importRadSong(t, handle);
            break;
        case LoadedFileKind::unknownModule:
            break;
    }
    dos.close(handle);

    if (wasPlaying && !songPlaying(t)) {
        if (t.play.playMode == PlayMode::Pattern)
            playPattern(t);
        else
            playSong(t);
    }
}

}  // namespace vx
