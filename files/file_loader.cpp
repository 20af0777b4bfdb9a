/*
 * Loads the file named in the "Filename:" field: reads it from disk into memory up to a limit,
 * recognises its kind, and sends it either to the current instrument or to a song import that
 * replaces the whole song. Song loads follow a fixed order: the edited-song question, the format
 * check, clearing the song (which stops play), the import, the tempo, the redraw, and then the
 * status message. loadFile records whether play was running beforehand and, when the song load
 * stopped it, restarts play in the same mode on the new song.
 */
#include "files/file_loader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editors/instrument_editor.h"
#include "editors/pattern_editor.h"
#include "editors/pattern_table.h"
#include "editors/undo_commands.h"
#include "files/file_image.h"
#include "files/instrument_file.h"
#include "files/module_format.h"
#include "screen/status_line.h"
#include "shell/clear_song.h"
#include "shell/dialogs.h"
#include "shell/play_commands.h"
#include "shell/recovery_copy.h"
#include "shell/text_fields.h"
#include "shell/tracker.h"
#include "song/chip_access.h"

namespace vx {

namespace {

// What the status line says while a song of each kind is read and after.
struct SongLoadMessages {
    LoadedFileKind kind;
    const char* reading;  // nullptr: nothing while reading
    const char* loaded;
};

// Only kinds listed here load as songs; loadFile uses a missing entry to ignore other kinds.
constexpr SongLoadMessages kSongLoadMessages[] = {
    {LoadedFileKind::module, "Loading Adlibmodule...          ", "Module has been loaded.         "},
    {LoadedFileKind::radSong, "Converting RAD-Adlib-Module...  ", "RAD-Module loaded!              "},
    {LoadedFileKind::sadtSong, "Loading Surprise-Adlib-Module...", "SAdT-Tune loaded!               "},
    {LoadedFileKind::hscSong, nullptr, "HSC-Tune has been loaded!       "},
};

constexpr bool statusLengthsRight() {
    for (const SongLoadMessages& messages : kSongLoadMessages)
        if ((messages.reading && std::char_traits<char>::length(messages.reading) != kStatusLength) ||
            std::char_traits<char>::length(messages.loaded) != kStatusLength)
            return false;
    return true;
}
static_assert(statusLengthsRight());

// Returns nullptr for a kind with no row; loadSong relies on its callers only passing kinds that
// have one.
const SongLoadMessages* messagesFor(LoadedFileKind kind) {
    for (const SongLoadMessages& messages : kSongLoadMessages)
        if (messages.kind == kind)
            return &messages;
    return nullptr;
}

// Pads a refusal text to the full status width with spaces, or cuts it to that width, so no
// earlier message shows through.
void showPadded(Tracker& t, const char* text) {
    char message[kStatusLength + 1];
    std::memset(message, ' ', kStatusLength);
    std::memcpy(message, text, std::min<size_t>(std::strlen(text), kStatusLength));
    message[kStatusLength] = '\0';
    showStatus(t, message);
}

bool songPlaying(Tracker& t) {
    // The play flag is changed by the timer's replay, so it is read with interrupts off.
    InterruptsDisabled guard(t.pc.interruptFlag());
    return t.play.playing != 0;
}

// A song of any kind the tracker reads, in place of the one in memory.
void loadSong(Tracker& t, LoadedFileKind kind, const FileImage& file) {
    const SongLoadMessages& messages = *messagesFor(kind);
    if (!songLoadGuard(t))
        return;
    // A refused file changes nothing: the question has been answered, but neither play nor the
    // song is touched.
    const SongRefusal refusal = songRefusal(kind, file.bytes);
    if (refusal != SongRefusal::none) {
        if (const char* message = refusalMessage(refusal))
            showPadded(t, message);
        return;
    }
    if (kind == LoadedFileKind::module && file.failed && file.bytes.size() < module_layout::kHeaderBytes) {
        // DOS failed before the header was read: play stops, the song stays.
        stopPlay(t);
        showStatus(t, messages.reading);
        return;
    }
    clearSong(t);  // stops play before the song is touched
    if (messages.reading)
        showStatus(t, messages.reading);
    const SongImport imported = importSong(kind, file.bytes, t.song);
    {
        // Not playing now: the timer takes the rate when play starts.
        InterruptsDisabled guard(t.pc.interruptFlag());
        // Both values are set together under the guard so the timer never sees the new speed with
        // the old rate.
        t.play.speed = imported.speed;
        t.play.playRate = imported.playRate;
    }
    finishSongLoad(t);
    showStatus(t, messages.loaded);
}

}  // namespace

bool songLoadGuard(Tracker& t) {
    // Only the low byte of the answer counts: nonzero stops the load, and a song without edits is
    // never asked about.
    if (t.song.edited && (ask(t, kTuneEditedQuestion) & 0xFF) != 0)
        return false;
    // The edits about to be replaced stay in the recovery copy.
    keepRecoveryCopyBeforeDiscard(t);
    return true;
}

void finishSongLoad(Tracker& t) {
    // The undo history starts afresh before the views are drawn, so earlier edits cannot be undone
    // into the new song.
    startNewHistory(t);
    t.editor.orderPosition = 0;
    t.editor.row = 0;
    refreshTextFields(t);
    drawPatternView(t);
    redrawPatternTable(t);
    drawInstrumentList(t);
}

void loadFile(Tracker& t) {
    // Taken before the load, because clearSong stops play; an instrument load leaves play running,
    // so it does not trigger a restart below.
    const bool wasPlaying = songPlaying(t);
    Dos& dos = t.pc.dos;
    const int handle = dos.open(t.fields.filename);
    // A file that cannot be opened is skipped without a status message.
    if (handle < 0)
        return;
    const FileImage file = readFileImage(dos, handle, kLoadedFileReadLimit);
    dos.close(handle);

    const LoadedFileKind kind = recogniseFile(t.fields.filename, file.bytes);
    if (kind == LoadedFileKind::instrumentFile)
        readInstrumentFile(t, file.bytes);
    else if (messagesFor(kind))
        loadSong(t, kind, file);

    // Play restarts only if this load stopped it; the new song plays from position 0, which
    // finishSongLoad has set.
    if (wasPlaying && !songPlaying(t)) {
        if (t.play.playMode == PlayMode::Pattern)
            playPattern(t);
        else
            playSong(t);
    }
}

}  // namespace vx
