#include "platform/headless/headless_host.h"

#include <algorithm>

#include "platform/program_exit.h"

namespace vx {

namespace {

constexpr uint64_t kNsPerSecond = 1'000'000'000;
// What one poll of a busy loop costs in virtual time, so that even a program
// that never idles moves time on.
constexpr uint64_t kPollCostNs = 10'000;
// While the retrace bit is set, time moves in small steps until it clears.
constexpr uint64_t kRetraceStepNs = 16'000;

uint64_t sampleAt(uint64_t ns) {
    return ns * kOplSampleRate / kNsPerSecond;
}
uint64_t nsAtSample(uint64_t sample) {
    return (sample * kNsPerSecond + kOplSampleRate - 1) / kOplSampleRate;
}

}  // namespace

HeadlessHost::HeadlessHost(HeadlessConfig config) : config_(std::move(config)) {
    MachineConfig machineConfig;
    machineConfig.mouseInstalled = config_.mouseInstalled;
    machineConfig.chip = config_.chip;
    machineConfig.dos = config_.dos;
    machineConfig.dos.console = [this](std::string_view text) { console_.append(text); };
    machine_ = std::make_unique<Machine>(clock_, *this, std::move(machineConfig));
    if (config_.logOpl2)
        machine_->opl2.startLog();
}

HeadlessHost::~HeadlessHost() {
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        aborting_ = true;
    }
    if (!finished_)
        giveTurn(Turn::Program);
    thread_.join();
}

void HeadlessHost::start(std::function<int(Machine&)> program) {
    thread_ = std::thread([this, program = std::move(program)]() mutable { programThread(std::move(program)); });
}

void HeadlessHost::programThread(std::function<int(Machine&)> program) {
    waitForTurn(Turn::Program);
    bool aborted = false;
    try {
        if (!aborting_)
            exitCode_ = program(*machine_);
    } catch (const ProgramExit& exit) {
        exitCode_ = exit.code;
    } catch (const Abort&) {
        aborted = true;
    }
    (void)aborted;
    finished_ = true;
    giveTurn(Turn::Test);
}

void HeadlessHost::giveTurn(Turn to) {
    {
        std::lock_guard lock(mutex_);
        turn_ = to;
    }
    turnChanged_.notify_all();
}

void HeadlessHost::waitForTurn(Turn mine) {
    std::unique_lock lock(mutex_);
    turnChanged_.wait(lock, [&] { return turn_ == mine; });
}

void HeadlessHost::runFor(double milliseconds) {
    if (!thread_.joinable() || finished_)
        return;
    deadlineNs_ = clock_.nowNs() + static_cast<uint64_t>(milliseconds * 1e6);
    giveTurn(Turn::Program);
    waitForTurn(Turn::Test);
}

void HeadlessHost::advanceTo(uint64_t ns) {
    const bool programThread = std::this_thread::get_id() == thread_.get_id();
    while (clock_.nowNs() < ns) {
        const uint64_t step = programThread ? std::min(ns, deadlineNs_) : ns;
        const uint64_t from = machine_->audio.position();
        const uint64_t to = sampleAt(step);
        if (to > from) {
            scratch_.resize(to - from);
            machine_->audio.render(scratch_.data(), scratch_.size());
            if (config_.captureAudio)
                audio_.insert(audio_.end(), scratch_.begin(), scratch_.end());
        }
        clock_.set(std::max(step, clock_.nowNs()));
        // Only the program's own thread pauses at the deadline; a test that
        // drives the machine directly just moves time on.
        if (programThread && clock_.nowNs() >= deadlineNs_) {
            giveTurn(Turn::Test);
            waitForTurn(Turn::Program);
            if (aborting_)
                throw Abort{};
            // The test may have given input meanwhile: let the program look
            // at once rather than finish the wait it was in.
            return;
        }
    }
}

void HeadlessHost::idle() {
    // Sleep until the next timer tick (so the program sees every tick) or
    // the deadline, whichever comes first.
    const uint64_t tickSample =
        machine_->audio.position() + std::max<uint64_t>(machine_->audio.samplesUntilNextTick(), 1);
    advanceTo(std::max(nsAtSample(tickSample), clock_.nowNs() + 1));
}

void HeadlessHost::onPoll(PollKind kind) {
    if (aborting_)
        throw Abort{};
    ++polls_;
    if (frameObserver_ && latch_.onPoll(machine_->vga, kind, clock_.nowNs()) && latch_.takeNewer(latched_))
        frameObserver_(latched_);
    if (kind == PollKind::Retrace) {
        // A program spinning on the retrace bit: jump to its next change.
        const bool spinning = lastPollWasRetrace_;
        lastPollWasRetrace_ = true;
        if (!spinning)
            return advanceTo(clock_.nowNs() + kPollCostNs);
        if (machine_->vga.inVerticalRetrace())
            return advanceTo(clock_.nowNs() + kRetraceStepNs);
        return advanceTo(std::max(machine_->vga.nextRetraceStartNs(), clock_.nowNs() + 1));
    }
    lastPollWasRetrace_ = false;
    if (idle_.idleAfterPoll(*machine_)) {
        idle();
    } else {
        advanceTo(clock_.nowNs() + kPollCostNs);
    }
}

void HeadlessHost::pressKey(uint8_t scan, uint8_t character) {
    machine_->keyboard.pushKey({scan, character});
}
void HeadlessHost::setShiftFlags(uint16_t flags) {
    machine_->keyboard.setShiftFlags(flags);
}
void HeadlessHost::moveMouse(int dx, int dy) {
    machine_->mouse.move(dx, dy);
}
void HeadlessHost::setMouseButtons(uint16_t buttons) {
    machine_->mouse.setButtons(buttons);
}

Frame HeadlessHost::frame() const {
    Frame frame;
    machine_->vga.scanOut(frame);
    return frame;
}

}  // namespace vx
