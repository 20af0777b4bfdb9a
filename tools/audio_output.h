#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vx::tools {

class AudioOutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class AudioFormat { Wav, Flac };

// A mono 16-bit WAV or FLAC file written in pieces through libsndfile.
class AudioFileWriter {
  public:
    AudioFileWriter(const std::string& path, AudioFormat format, uint32_t sampleRate);
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    void write(const int16_t* samples, size_t count);
    void close();  // flushes; throws on error

  private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::string path_;
};

// Streaming sample-rate conversion with libsamplerate's best sinc converter.
class Resampler {
  public:
    Resampler(uint32_t fromRate, uint32_t toRate);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // Converts a chunk; pass last = true with the final chunk to drain the filter.
    // Returns the converted samples, which stay valid until the next call.
    const std::vector<int16_t>& process(const int16_t* samples, size_t count, bool last);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vx::tools
