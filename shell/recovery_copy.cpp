/*
 * Keeps numbered recovery copies REC#####.VXM on the recovery drive. At start-up,
 * findRecoveryCopies scans the existing copies, reserves the next free number, records it in the
 * run file and reports a copy left by the last run. Song changes mark the state, and
 * keepRecoveryCopyWhenDue writes the copy once the song has been still long enough.
 * writeRecoveryCopy picks this history's number on its first write and prunes old copies after
 * each successful save. File names wrap the number at 100000.
 */
#include "shell/recovery_copy.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editors/undo_commands.h"
#include "files/module_file.h"
#include "files/safe_save.h"
#include "platform/dos.h"
#include "screen/status_line.h"
#include "shell/tracker.h"

namespace vx {

namespace {

constexpr char kCopyPattern[] = "F:\\REC*.VXM";
constexpr char kRunFile[] = "F:\\VORBIX.RUN";
constexpr size_t kNumberDigits = 5;
constexpr uint32_t kLargestNumber = 99999;
// The message fills the status line exactly; its REC00000 is overwritten with the real copy's
// name.
constexpr char kLastRunMessage[] = "Last run's work: F:REC00000.VXM ";
static_assert(sizeof kLastRunMessage - 1 == kStatusLength);
constexpr int kMessageNameAt = 19;  // "REC00000"

// The number of a copy's name "REC00012.VXM", or 0 when the name is not one.
uint32_t numberOf(const char* name) {
    // Only exact 12-character names pass: "REC00012.VXM" gives 12. "REC00000.VXM" gives 0, so it
    // counts as no copy.
    if (std::strlen(name) != 12 || std::strncmp(name, "REC", 3) != 0 || std::strcmp(name + 8, ".VXM") != 0)
        return 0;
    uint32_t number = 0;
    for (size_t i = 3; i < 3 + kNumberDigits; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        number = number * 10 + uint32_t(name[i] - '0');
    }
    return number;
}

// The numbers of the copies on F:, smallest first. The search uses its own
// transfer area, and gives the browser's back.
std::vector<uint32_t> copyNumbers(Tracker& t) {
    Dos& dos = t.pc.dos;
    SearchRecord record{};
    dos.setDiskTransferArea(&record);
    std::vector<uint32_t> numbers;
    // Each match is written into the local record, which is why the transfer area was redirected.
    // Names that are not copy names are skipped.
    for (bool found = dos.findFirst(kCopyPattern, 0); found; found = dos.findNext())
        if (const uint32_t number = numberOf(record.name))
            numbers.push_back(number);
    dos.setDiskTransferArea(&t.browser.searchRecord);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

uint32_t readRunFile(Dos& dos) {
    const int handle = dos.open(kRunFile);
    if (handle < 0)
        return 0;
    // At most 11 bytes are read into a zeroed 12-byte buffer, so the text stays terminated. A
    // missing file or a text without digits gives 0.
    char text[12] = {};
    dos.read(handle, text, sizeof text - 1);
    dos.close(handle);
    return uint32_t(std::strtoul(text, nullptr, 10));
}

void writeRunFile(Dos& dos, uint32_t firstNumber) {
    char text[12];
    const int length = std::snprintf(text, sizeof text, "%u\r\n", firstNumber);
    const std::span<const uint8_t> pieces[] = {{reinterpret_cast<const uint8_t*>(text), size_t(length)}};
    saveFileSafely(dos, kRunFile, pieces);
}

void removeOldCopies(Tracker& t) {
    const std::vector<uint32_t> numbers = copyNumbers(t);
    if (numbers.size() <= kRecoveryCopiesKept)
        return;
    // Deletes all but the ten largest numbers: with 13 copies, i runs from 0 to 2 and removes the
    // three smallest.
    for (size_t i = 0; i + kRecoveryCopiesKept < numbers.size(); ++i) {
        char name[16];
        recoveryCopyName(numbers[i], name);
        t.pc.dos.remove(name);
    }
}

}  // namespace

void recoveryCopyName(uint32_t number, char out[16]) {
    // Number 100000 wraps back to REC00000.
    std::snprintf(out, 16, "F:\\REC%05u.VXM", number % (kLargestNumber + 1));
}

void findRecoveryCopies(Tracker& t) {
    char directory[64];
    if (!t.pc.dos.currentDirectory(kRecoveryDrive + 1, directory))
        return;  // no recovery drive on this PC
    const std::vector<uint32_t> numbers = copyNumbers(t);
    const uint32_t lastRunFirst = readRunFile(t.pc.dos);
    RecoveryState& recovery = t.recovery;
    // For example, copies 3, 7 and 9 give 10. That number is written to the run file at once,
    // before this run saves any copy.
    recovery.nextNumber = numbers.empty() ? 1 : numbers.back() + 1;
    writeRunFile(t.pc.dos, recovery.nextNumber);
    // The last run's copy is reported only if the newest number is at least that run's first
    // number. For example, a first number of 10 and a newest copy of 11 reports REC00011, while a
    // newest copy of 9 reports nothing.
    if (numbers.empty() || lastRunFirst == 0 || numbers.back() < lastRunFirst)
        return;
    char message[kStatusLength + 1];
    std::memcpy(message, kLastRunMessage, sizeof message);
    char name[16];
    recoveryCopyName(numbers.back(), name);
    // The eight characters after "F:\" replace the placeholder at offset 19.
    std::memcpy(message + kMessageNameAt, name + 3, 8);  // past "F:\\"
    showStatus(t, message);
}

void noteSongChangedForRecovery(Tracker& t) {
    t.recovery.changed = true;
    t.recovery.lastChangeNs = t.pc.clock().nowNs();
}

void keepRecoveryCopyWhenDue(Tracker& t) {
    const RecoveryState& recovery = t.recovery;
    if (recovery.changed && t.pc.clock().nowNs() - recovery.lastChangeNs >= kRecoveryDelayNs)
        writeRecoveryCopy(t);
}

void writeRecoveryCopy(Tracker& t) {
    RecoveryState& recovery = t.recovery;
    // Cleared first, so a failed save is not retried on every pass; only a new change schedules
    // another write.
    recovery.changed = false;
    if (!songHasUnsavedEdits(t)) {
        // Undone back to what the file holds: nothing to keep.
        dropRecoveryCopy(t);
        return;
    }
    if (recovery.number == 0) {
        // A number above every copy there is: never a file someone else wrote.
        const std::vector<uint32_t> numbers = copyNumbers(t);
        // Taking the larger value skips any number a copy on disk already has. For example,
        // nextNumber 10 with a copy 12 present gives 13.
        recovery.number = std::max(recovery.nextNumber, numbers.empty() ? 1 : numbers.back() + 1);
        recovery.nextNumber = recovery.number + 1;
    }
    char name[16];
    recoveryCopyName(recovery.number, name);
    // Old copies are pruned only after this copy has been saved.
    if (saveModuleFile(t.pc.dos, name, t.song, ModuleVariant::plain).status == FileSaveStatus::saved)
        removeOldCopies(t);
}

void keepRecoveryCopyBeforeDiscard(Tracker& t) {
    writeRecoveryCopy(t);
    startNewRecoveryCopy(t);
}

void dropRecoveryCopy(Tracker& t) {
    RecoveryState& recovery = t.recovery;
    // A save into the recovery folder itself may have used the copy's name.
    if (recovery.number != 0 && t.pc.dos.currentDrive() != kRecoveryDrive) {
        char name[16];
        recoveryCopyName(recovery.number, name);
        t.pc.dos.remove(name);
    }
    startNewRecoveryCopy(t);
}

void startNewRecoveryCopy(Tracker& t) {
    t.recovery.number = 0;
    t.recovery.changed = false;
}

}  // namespace vx
