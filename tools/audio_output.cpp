/*
 * Writes mono 16-bit PCM audio to WAV or FLAC files through libsndfile, and converts 16-bit sample
 * streams from one rate to another with libsamplerate's best sinc converter. Each class keeps its
 * library handle in a private struct, so the header needs neither library, and its destructor
 * frees the handle if it is still open. A writer takes samples in pieces through write and should
 * end with close, because only close reports a failed flush. A resampler takes one chunk after
 * another through process, with the final chunk flagged as last, and it reuses one result buffer
 * on every call.
 */
#include "tools/audio_output.h"

#include <samplerate.h>
#include <sndfile.h>

namespace vx::tools {

struct AudioFileWriter::Handle {
    SNDFILE* file = nullptr;
};

AudioFileWriter::AudioFileWriter(const std::string& path, AudioFormat format, uint32_t sampleRate)
    : handle_(std::make_unique<Handle>()), path_(path) {
    SF_INFO info{};
    info.samplerate = int(sampleRate);
    info.channels = 1;
    // Both containers get 16-bit PCM. Because there is one channel, the sample counts given to
    // write are also frame counts.
    info.format = (format == AudioFormat::Wav ? SF_FORMAT_WAV : SF_FORMAT_FLAC) | SF_FORMAT_PCM_16;
    handle_->file = sf_open(path.c_str(), SFM_WRITE, &info);
    // There is no handle to ask after a failed open, so passing null reports the error from that
    // open.
    if (!handle_->file)
        throw AudioOutputError("cannot write " + path + ": " + sf_strerror(nullptr));
}

AudioFileWriter::~AudioFileWriter() {
    if (handle_->file)
        sf_close(handle_->file);
}

void AudioFileWriter::write(const int16_t* samples, size_t count) {
    if (count == 0)
        return;
    // A short write counts as a failure and throws with the file's own libsndfile message.
    if (sf_write_short(handle_->file, samples, sf_count_t(count)) != sf_count_t(count))
        throw AudioOutputError("write error on " + path_ + ": " + sf_strerror(handle_->file));
}

void AudioFileWriter::close() {
    if (!handle_->file)
        return;
    const int rc = sf_close(handle_->file);
    // The handle is cleared before rc is checked. Even when close throws, neither the destructor
    // nor a second close will close the file again.
    handle_->file = nullptr;
    if (rc != 0)
        throw AudioOutputError("cannot finish " + path_ + ": " + sf_error_number(rc));
}

struct Resampler::State {
    SRC_STATE* src = nullptr;
    double ratio = 1.0;
    std::vector<float> in;
    std::vector<float> out;
    std::vector<int16_t> result;
};

Resampler::Resampler(uint32_t fromRate, uint32_t toRate) : state_(std::make_unique<State>()) {
    int error = 0;
    state_->src = src_new(SRC_SINC_BEST_QUALITY, 1, &error);
    if (!state_->src)
        throw AudioOutputError(std::string("resampler: ") + src_strerror(error));
    // The ratio is output rate over input rate. For example, 49716 Hz to 44100 Hz gives about
    // 0.887.
    state_->ratio = double(toRate) / double(fromRate);
}

Resampler::~Resampler() {
    if (state_->src)
        src_delete(state_->src);
}

const std::vector<int16_t>& Resampler::process(const int16_t* samples, size_t count, bool last) {
    State& s = *state_;
    // The chunk is converted to float once; consumed indexes into it across the loop's passes.
    s.in.resize(count);
    if (count)
        src_short_to_float_array(samples, s.in.data(), int(count));
    s.result.clear();
    size_t consumed = 0;
    // Loop until the input is used up (and, for the last chunk, the filter is drained).
    for (;;) {
        // The output buffer holds the remaining input times the ratio plus 4096 spare frames for
        // the filter's delayed tail. For example, 1000 frames left at 0.887 gives 887 + 4096 =
        // 4983 frames.
        s.out.resize(size_t(double(count - consumed) * s.ratio) + 4096);
        SRC_DATA data{};
        data.data_in = s.in.data() + consumed;
        data.input_frames = long(count - consumed);
        data.data_out = s.out.data();
        data.output_frames = long(s.out.size());
        data.src_ratio = s.ratio;
        // end_of_input asks the converter to flush the samples it holds back. It is set on every
        // pass of the last chunk.
        data.end_of_input = last ? 1 : 0;
        const int error = src_process(s.src, &data);
        if (error)
            throw AudioOutputError(std::string("resampler: ") + src_strerror(error));
        consumed += size_t(data.input_frames_used);
        const size_t before = s.result.size();
        s.result.resize(before + size_t(data.output_frames_gen));
        if (data.output_frames_gen)
            src_float_to_short_array(s.out.data(), s.result.data() + before, int(data.output_frames_gen));
        // For an ordinary chunk, the loop stops once all input is consumed and the converter keeps
        // its tail for the next call. For the last chunk, it keeps calling until a pass generates
        // nothing, which means the filter is drained.
        if (consumed >= count && (!last || data.output_frames_gen == 0))
            break;
    }
    // The returned reference is to a member buffer, which the next call clears.
    return s.result;
}

}  // namespace vx::tools
