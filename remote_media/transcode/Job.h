#pragma once

#include "remote_media/transcode/VideoFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

namespace transcode
{

/** One conversion made by the transcoder: the source sound is written in the destination's format
    in blocks, or, for a video, into a temporary sound file that the video format then turns into
    the video. Run once, on the thread that made it. */
class Job
{
public:
    /** Told the samples written so far and the total after every block but the last; false stops. */
    using ProgressCallback = bool (*) (void* context, juce::int64 samplesWritten, juce::int64 totalSamples);

    Job (juce::String sourcePath, juce::AudioFormat& inputFormat, juce::String destinationPath,
         juce::AudioFormat& outputFormat, std::unique_ptr<VideoFormat> videoFormat);
    ~Job();

    /** Converts; true only when every sample was written and, for a video, the video was made.
        A failed or stopped conversion may leave a partial destination file: the caller deletes it. */
    bool run (ProgressCallback callback, void* context);

private:
    /** Writes count samples of the output from the given output position; false when it failed. */
    using BlockWriter = std::function<bool (juce::int64 start, int count)>;

    bool convertSound (ProgressCallback callback, void* context);
    std::unique_ptr<juce::AudioFormatReader> openReader() const;
    std::unique_ptr<juce::AudioFormatWriter> openWriter (const juce::AudioFormatReader& reader, int rate) const;
    /** Writes total samples in blocks, telling the callback after every block but the last. */
    static bool writeBlocks (juce::int64 total, const BlockWriter& writeBlock, ProgressCallback callback, void* context);
    /** For an output format that does not take the sound's own rate. */
    static bool writeResampled (juce::AudioFormatReader& reader, juce::AudioFormatWriter& writer, ProgressCallback callback,
                                void* context);
    static int closestListed (int wanted, const juce::Array<int>& possible);

    const juce::String sourcePath;
    juce::AudioFormat& inputFormat;
    juce::AudioFormat& outputFormat;
    const std::unique_ptr<VideoFormat> videoFormat;
    /** Where the sound is written: the destination, or for a video a temporary sound file. */
    const juce::File soundFile;
    /** The video made from the sound; none for a sound conversion. */
    const juce::File videoFile;

    JUCE_DECLARE_NON_COPYABLE (Job)
};

} // namespace transcode
