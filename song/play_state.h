#pragma once
#include <cstdint>

#include "song/song.h"

namespace vx {

// The replay record of one melodic channel.
struct ChannelState {
    uint8_t note;  // last triggered note 1..12, 0 before the first
    uint8_t octave;
    uint8_t instrument;  // 1..26, 0 before the first
    uint8_t command;     // of the row being played
    uint8_t parameter;
    uint8_t volume;        // 0 silent .. 63 full
    uint8_t arpeggioStep;  // 0, 1, 2
    int16_t pitchOffset;   // added to the note's linear pitch
    uint16_t portamentoTarget;
    uint8_t parameterMemory;  // last nonzero parameter of an earlier row
};

enum class PlayMode : uint8_t { Song = 0, Pattern = 1 };

constexpr uint8_t kDefaultSpeed = 6;
constexpr uint8_t kDefaultPlayRate = 50;

struct PlayState {
    uint8_t orderPosition;
    uint8_t row;  // the next row to be played
    uint8_t loopStartPosition;
    uint8_t endPosition;  // first order position not played
    uint8_t speed;        // ticks per row, 1..31
    uint8_t tickCountdown;
    uint8_t playRate;  // Hz, or 0 for the timer's slowest rate
    uint16_t timerDivisor;
    bool jumpPending;
    uint8_t jumpRow;
    uint8_t jumpPosition;
    PlayMode playMode;
    uint8_t playing;     // FFh while the timer handler is installed
    uint8_t tickFlag;    // set by every timer interrupt, cleared by the main loop
    uint32_t startTime;  // seconds since midnight when play started
    Event currentEvent;  // of the event being processed
    uint8_t carrierLevel[kTrackCount];
    uint8_t modulatorLevel[kTrackCount];
    uint8_t depthRegister;  // last value written to BDh
};

// Bit c set: channel c sounds.
using ChannelEnableMask = uint16_t;
constexpr ChannelEnableMask kAllChannelsEnabled = 0xFFFF;

constexpr int kMeterBars = 8;
constexpr uint8_t kMeterMax = 31;
// One bar per octave for each channel.
struct LevelMeters {
    uint8_t level[kTrackCount][kMeterBars];
};

}  // namespace vx
