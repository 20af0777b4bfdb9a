/*
 * Carries out the DOS and BIOS calls by handing each one to a helper. DosDrives turns DOS paths
 * into host paths, DosFileTable keeps the handles, DosSearch runs find first and find next into
 * the disk transfer area record, and DosMemory hands out blocks. File calls resolve the DOS name
 * first and fail with -1 or false when it does not resolve. Filesystem checks use the error_code
 * overloads, so host failures become false rather than exceptions.
 */
#include "platform/dos.h"

#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/program_exit.h"

namespace vx {

void writeToStandardOutput(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    // Flushed on every call so console text appears before the program goes on or exits.
    std::fflush(stdout);
}

// config_ is declared first, so the later initializers read the moved-in copy. value_or calls
// hostSecondsSinceMidnight even when a start is configured.
Dos::Dos(DosConfig config, const Clock& clock)
    : config_(std::move(config)),
      clock_(clock),
      clockStartNs_(clock.nowNs()),
      clockStartSeconds_(config_.clockStartSeconds.value_or(hostSecondsSinceMidnight())),
      memory_(config_.memoryLimitBytes),
      drives_(config_.drives, config_.startDrive, config_.startDirectory) {}

void Dos::shrinkProgramBlock(uint16_t) {}

uint8_t* Dos::allocate(uint16_t paragraphs) {
    return memory_.allocate(paragraphs);
}

void Dos::printString(const uint8_t* text) {
    const auto* start = reinterpret_cast<const char*>(text);
    const char* end = start;
    while (*end != '$')
        ++end;
    // Without a console callback the text is dropped; controls such as CR and LF stay controls in
    // the UTF-8.
    if (config_.console)
        config_.console(cp437ToUtf8(std::string_view(start, size_t(end - start))));
}

void Dos::setDiskTransferArea(SearchRecord* record) {
    diskTransferArea_ = record;
}

bool Dos::findFirst(const char* pattern, uint8_t attributes) {
    // The earlier search is ended even when this one then fails early.
    search_.end();
    if (diskTransferArea_ == nullptr)
        return false;
    const auto target = drives_.resolveSearch(pattern);
    if (!target)
        return false;
    const auto names = ShortNamePattern::parse(target->pattern);
    if (!names)
        return false;
    // The root gets no . and .. entries, as on DOS; other directories list them first.
    const bool atRoot = target->directory.hostComponents.empty();
    auto entries = listDirectory(drives_.shortNames(), drives_.hostPath(target->directory), !atRoot);
    if (!entries)
        return false;
    return search_.first(std::move(*entries), *names, attributes, *diskTransferArea_);
}

bool Dos::findNext() {
    return diskTransferArea_ != nullptr && search_.next(*diskTransferArea_);
}

uint8_t Dos::currentDrive() const {
    return drives_.current();
}

void Dos::selectDrive(uint8_t drive) {
    drives_.select(drive);
}

// No host we run on has a floppy drive: A: and B: exist as letters, but the
// read always fails as it does on a PC with an empty drive, so the tracker
// never switches to them.
bool Dos::readFloppySector(uint8_t) {
    return false;
}

bool Dos::changeDirectory(const char* dosPath) {
    return drives_.changeDirectory(dosPath);
}

bool Dos::currentDirectory(uint8_t drive, char out[64]) {
    // Drive 3 names C:, which is number 2 in the drive map.
    const uint8_t number = drive == 0 ? drives_.current() : uint8_t(drive - 1);
    const auto path = drives_.currentDirectoryPath(number);
    // out holds 64 bytes, so the path and its terminator must fit; memcpy copies the NUL too.
    if (!path || path->size() > kMaxDirectoryPath)
        return false;
    std::memcpy(out, path->c_str(), path->size() + 1);
    return true;
}

int Dos::create(const char* name) {
    const auto target = drives_.resolveFile(name);
    return target ? files_.create(target->hostPath) : -1;
}

int Dos::open(const char* name) {
    const auto target = drives_.resolveFile(name);
    // Unlike create, open needs the file to exist already.
    return target && target->exists ? files_.open(target->hostPath) : -1;
}

int32_t Dos::read(int handle, void* buffer, uint16_t count) {
    return files_.read(handle, buffer, count);
}

int32_t Dos::write(int handle, const void* buffer, uint16_t count) {
    return files_.write(handle, buffer, count);
}

bool Dos::seek(int handle, uint32_t offsetFromStart) {
    return files_.seek(handle, offsetFromStart);
}

void Dos::close(int handle) {
    files_.close(handle);
}

bool Dos::rename(const char* from, const char* to) {
    const auto fromPath = parseDosPath(from);
    const auto toPath = parseDosPath(to);
    if (!fromPath || !toPath)
        return false;
    // A missing drive letter counts as the current drive, so FOO and C:BAR match while C: is
    // current.
    if (fromPath->drive.value_or(drives_.current()) != toPath->drive.value_or(drives_.current()))
        return false;
    const auto source = drives_.resolveFile(from);
    const auto target = drives_.resolveFile(to);
    std::error_code error;
    if (!source || !source->exists || !std::filesystem::is_regular_file(source->hostPath, error))
        return false;
    if (!target || (target->exists && !std::filesystem::is_regular_file(target->hostPath, error)))
        return false;
    std::filesystem::rename(source->hostPath, target->hostPath, error);  // atomic on one file system
    return !error;
}

bool Dos::remove(const char* name) {
    const auto target = drives_.resolveFile(name);
    std::error_code error;
    if (!target || !target->exists || !std::filesystem::is_regular_file(target->hostPath, error))
        return false;
    return std::filesystem::remove(target->hostPath, error) && !error;
}

int Dos::createReplacement(const char* name) {
    const auto target = drives_.resolveFile(name);
    if (!target)
        return -1;
    if (!target->exists)
        return files_.createReplacement(target->hostPath);
    std::error_code error;
    // canonical follows every link to the final file and fails when that file is missing, which
    // gives -1.
    const std::filesystem::path linkedTo = std::filesystem::canonical(target->hostPath, error);
    return error ? -1 : files_.createReplacement(linkedTo);
}

bool Dos::commitReplacement(int handle) {
    return files_.commitReplacement(handle);
}

void Dos::terminate(uint8_t code) {
    // Leaves by exception so the stack unwinds; the exit code travels in the ProgramExit.
    throw ProgramExit{code};
}

// The clock runs on the program's own time base, so a headless run sees the
// same time of day whatever the wall clock does.
RtcTime Dos::readClock() const {
    // Whole seconds only: 2.9 s after a start of 43200 reads 43202, which is 12:00:02, or BCD 12h
    // 00h 02h.
    const uint64_t elapsedSeconds = (clock_.nowNs() - clockStartNs_) / 1'000'000'000u;
    return rtcTimeAt(clockStartSeconds_ + elapsedSeconds);
}

}  // namespace vx
