#pragma once

#include "video/media/RecordMuxer.h"

namespace video
{

/** The muxer over FFmpeg: copies the H.264 stream of the video-only file and encodes the WAV to
    AAC (FFmpeg's encoder, 192 kbit/s, the WAV's rate and channels), interleaved into an MPEG-4
    file beside the output ("<name>_mux.mp4", made exclusively), which is then renamed over the
    output. On success the WAV is deleted unless it is to be kept; on failure nothing is deleted
    or moved but the incomplete mux file, and a complete one that could not be renamed stays. */
class RecordMuxerFfmpeg final : public RecordMuxer
{
public:
    explicit RecordMuxerFfmpeg (bool keepAudioFile) : keepAudio (keepAudioFile) {}

    void mux (juce::String audioPath, juce::String outputPath) override;

    /** The mux file's name for an output: only the output name's own extension is cut. */
    static juce::File muxFileFor (const juce::File& output);

private:
    bool keepAudio;
};

} // namespace video
