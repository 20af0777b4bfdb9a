#include "song/chip_access.h"

#include <algorithm>

#include "platform/interrupts.h"
#include "song/linear_pitch.h"
#include "song/player.h"

namespace vx {

namespace {
constexpr uint16_t kAddressPort = 0x388;
constexpr uint16_t kDataPort = 0x389;
constexpr uint8_t kTimer1Flag = 0x40;

// Cell register offsets of each channel's modulator and carrier.
constexpr uint8_t kModulatorOffset[kTrackCount] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
constexpr uint8_t kCarrierOffset[kTrackCount] = {0x03, 0x04, 0x05, 0x0B, 0x0C, 0x0D, 0x13, 0x14, 0x15};

// The five cell register groups, in the order an instrument stores them.
constexpr uint8_t kCellGroups[] = {0x20, 0x40, 0x60, 0x80, 0xE0};
constexpr int kCellGroupCount = 5;
constexpr uint8_t kTotalLevelGroup = 0x40;

constexpr uint8_t kFrequencyLow = 0xA0;
constexpr uint8_t kKeyOnBlock = 0xB0;
constexpr uint8_t kFeedbackConnection = 0xC0;
constexpr uint8_t kKeyOn = 0x20;
constexpr uint8_t kSilentLevel = 0x3F;
constexpr uint8_t kLevelBits = 0x3F;
constexpr uint8_t kKeyScaleBits = 0xC0;
constexpr uint8_t kBothCellsSound = 0x01;
constexpr int kMaxLevel = 63;

constexpr int kAuditionChannel = 8;

bool isInstrument(int n) {
    return n >= 1 && n <= kInstrumentCount;
}

// The five cell registers of both cells and the connection byte. With
// `silenceLevels` the total levels start silent, for the level update that
// follows.
void loadInstrument(Player& p, int channel, const Instrument& instrument, bool silenceLevels) {
    const uint8_t* bytes = instrument.registers;
    for (int g = 0; g < kCellGroupCount; ++g) {
        uint8_t modulator = bytes[kMod20 + g];
        uint8_t carrier = bytes[kCar20 + g];
        if (silenceLevels && kCellGroups[g] == kTotalLevelGroup) {
            modulator |= kSilentLevel;
            carrier |= kSilentLevel;
        }
        writeRegister(p, static_cast<uint8_t>(kCellGroups[g] + kModulatorOffset[channel]), modulator);
        writeRegister(p, static_cast<uint8_t>(kCellGroups[g] + kCarrierOffset[channel]), carrier);
    }
    writeRegister(p, static_cast<uint8_t>(kFeedbackConnection + channel), bytes[kC0]);
}

// Frequency low byte, key off, key on: the note starts from its attack.
// The replay's key off keeps the F-number's high bits; the audition's clears
// the whole register.
enum class KeyOff { KeepFrequency, Clear };
void keyNoteOn(Player& p, int channel, uint8_t note, uint8_t octave, KeyOff keyOff) {
    const uint16_t f = kNoteFNumber[note];
    const uint8_t high = static_cast<uint8_t>(f >> 8);
    writeRegister(p, static_cast<uint8_t>(kFrequencyLow + channel), static_cast<uint8_t>(f & 0xFF));
    writeRegister(p, static_cast<uint8_t>(kKeyOnBlock + channel), keyOff == KeyOff::KeepFrequency ? high : 0);
    writeRegister(p, static_cast<uint8_t>(kKeyOnBlock + channel),
                  static_cast<uint8_t>(high | (octave & 7) << 2 | kKeyOn));
}

}  // namespace

const uint8_t kVolumeCurve[64] = {0,  3,  5,  8,  10, 13, 15, 17, 18, 20, 22, 23, 25, 26, 28, 29,
                                  30, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 43, 44, 45,
                                  46, 47, 47, 48, 49, 49, 50, 51, 51, 52, 53, 53, 54, 54, 55, 56,
                                  56, 57, 57, 58, 58, 59, 59, 60, 60, 61, 61, 62, 62, 63, 63, 63};

void writeRegister(Player& p, uint8_t reg, uint8_t value) {
    // Address and data go in together, so the timer handler cannot cut in.
    // The status reads a real card needs as delays after each are left out:
    // the emulated chip takes a write at once, and on the audio thread they
    // were 28 locked port reads per register.
    p.pc.writeOpl2(reg, value);
}

void detectChip(Player& p) {
    uint8_t status;
    {
        InterruptsDisabled guard(p.pc.interruptFlag());
        p.pc.out(kAddressPort, 0x02);  // timer 1 preset
        p.pc.in(kAddressPort);         // one short I/O delay
        p.pc.out(kDataPort, 0x01);
        p.pc.in(kAddressPort);
        status = p.pc.in(kAddressPort);
    }
    if (status & kTimer1Flag)
        return;
    p.chip.present = true;
    resetChip(p);
}

void resetChip(Player& p) {
    for (int reg = 0x01; reg <= 0xFF; ++reg) {
        const bool totalLevel = reg >= 0x40 && reg <= 0x5F;
        writeRegister(p, static_cast<uint8_t>(reg), totalLevel ? 0x3F : 0x00);
    }
    writeRegister(p, 0x01, 0x20);  // waveform selection on
}

void writeDepth(Player& p) {
    writeRegister(p, 0xBD, p.play.depthRegister);
}

void setPlaybackDefaults(Player& p) {
    {
        InterruptsDisabled guard(p.pc.interruptFlag());
        p.play.speed = kDefaultSpeed;
        p.play.playRate = kDefaultPlayRate;
        p.play.depthRegister = 0;
    }
    writeDepth(p);
}

void writePitch(Player& p, int channel, int pitch) {
    const BlockFNumber bf = toBlockFNumber(pitch);
    writeRegister(p, static_cast<uint8_t>(kFrequencyLow + channel), static_cast<uint8_t>(bf.fNumber & 0xFF));
    writeRegister(p, static_cast<uint8_t>(kKeyOnBlock + channel),
                  static_cast<uint8_t>(kKeyOn | bf.block << 2 | bf.fNumber >> 8));
}

void triggerNote(Player& p, int channel) {
    const ChannelState& ch = p.channels[channel];
    if (!isNote(ch.note))
        return;
    if (isInstrument(ch.instrument)) {
        const Instrument& instrument = p.song.instrument(ch.instrument);
        p.play.modulatorLevel[channel] = instrument.registers[kMod40] & kLevelBits;
        p.play.carrierLevel[channel] = instrument.registers[kCar40] & kLevelBits;
        loadInstrument(p, channel, instrument, true);
    }
    keyNoteOn(p, channel, ch.note, ch.octave, KeyOff::KeepFrequency);
}

void updateLevels(Player& p, int channel) {
    const ChannelState& ch = p.channels[channel];
    if (!isInstrument(ch.instrument))
        return;
    const auto modulatorRegister = static_cast<uint8_t>(kTotalLevelGroup + kModulatorOffset[channel]);
    const auto carrierRegister = static_cast<uint8_t>(kTotalLevelGroup + kCarrierOffset[channel]);
    if (!(p.channelEnableMask >> channel & 1)) {
        writeRegister(p, modulatorRegister, kSilentLevel);
        writeRegister(p, carrierRegister, kSilentLevel);
        return;
    }
    const uint8_t* bytes = p.song.instrument(ch.instrument).registers;
    const int attenuation = kMaxLevel - kVolumeCurve[std::min<int>(ch.volume, kMaxLevel)];
    const int carrierLevel = p.play.carrierLevel[channel] & kLevelBits;
    const int modulatorLevel = p.play.modulatorLevel[channel] & kLevelBits;
    writeRegister(
        p, carrierRegister,
        static_cast<uint8_t>((bytes[kCar40] & kKeyScaleBits) | std::min(kMaxLevel, attenuation + carrierLevel)));
    // A modulator that only modulates keeps its level: scaling it would
    // change the timbre, not the loudness.
    const int modulator =
        (bytes[kC0] & kBothCellsSound) ? std::min(kMaxLevel, attenuation + modulatorLevel) : modulatorLevel;
    writeRegister(p, modulatorRegister, static_cast<uint8_t>((bytes[kMod40] & kKeyScaleBits) | modulator));
}

void auditionNote(Player& p, int instrument, uint8_t note, uint8_t octave) {
    if (!isInstrument(instrument) || !isNote(note))
        return;
    loadInstrument(p, kAuditionChannel, p.song.instrument(instrument), false);
    keyNoteOn(p, kAuditionChannel, note, octave, KeyOff::Clear);
}

}  // namespace vx
