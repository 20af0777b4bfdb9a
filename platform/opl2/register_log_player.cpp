/*
 * Replays a parsed register log into a device. render() alternates between applying every event
 * due at the current position and generating samples up to the next event's stamp, so each event
 * lands on its exact sample. The event cursor and position persist across calls.
 */
#include "platform/opl2/register_log_player.h"

#include <algorithm>

namespace vx {

void RegisterLogPlayer::applyEventsAt(uint64_t sample) {
    const auto& events = log_.events;
    while (nextEvent_ < events.size() && events[nextEvent_].sample <= sample) {
        const RegisterEvent& e = events[nextEvent_++];
        if (e.kind == RegisterEvent::Kind::StatusRead) {
            statusAnswers_.push_back(device_.readStatus());
        } else {
            device_.writeAddress(e.reg);
            device_.writeData(e.value);
        }
    }
}

size_t RegisterLogPlayer::render(int16_t* out, size_t capacity) {
    size_t done = 0;
    while (done < capacity && position_ < log_.endSample) {
        applyEventsAt(position_);
        // Generate in one run up to the next event, the end, or the buffer's end.
        uint64_t runEnd = log_.endSample;
        if (nextEvent_ < log_.events.size())
            runEnd = std::min(runEnd, log_.events[nextEvent_].sample);
        // The run is never zero here: events at position_ were just applied, so the next stamp and
        // endSample both lie beyond position_.
        const size_t run = size_t(std::min<uint64_t>(runEnd - position_, capacity - done));
        device_.generate(out + done, run);
        done += run;
        position_ += run;
    }
    if (position_ >= log_.endSample)
        applyEventsAt(position_);  // events stamped at the end
    return done;
}

std::vector<int16_t> renderRegisterLog(const RegisterLog& log, Opl2Device& device) {
    // Sized to the whole log so that a single render() call reaches the end.
    std::vector<int16_t> samples(size_t(log.endSample));
    RegisterLogPlayer player(log, device);
    player.render(samples.data(), samples.size());
    return samples;
}

}  // namespace vx
