#include "remote_media/transcode/Job.h"

#include <cmath>
#include <cstring>
#include <stdlib.h>
#include <unistd.h>

namespace transcode
{

namespace transcode_job
{
constexpr int blockSamples = 8192;
constexpr int outputBufferBytes = 32768;

/** A new, empty file of this user's alone in the temporary folder, made under a name no one else
    holds: the video's sound goes there before the video is made. Any thread. */
juce::File createPrivateTempFile()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    auto pattern = (folder.getFullPathName() + "/temp_XXXXXX.zentrova").toStdString();
    const auto fd = ::mkstemps (pattern.data(), (int) std::strlen (".zentrova"));

    if (fd < 0)
        return folder.getChildFile ("temp_unavailable.zentrova"); // cannot be written: the job fails

    ::close (fd);
    return juce::File (pattern);
}

/** JUCE's writers draw on its one shared random generator (the Ogg stream's serial number), which
    is not safe to use from two threads at once: conversions on several threads make their writers
    one at a time. */
juce::CriticalSection writerCreation;
} // namespace transcode_job

Job::Job (juce::String source, juce::AudioFormat& input, juce::String destinationPath, juce::AudioFormat& output,
          std::unique_ptr<VideoFormat> video)
    : sourcePath (std::move (source)),
      inputFormat (input),
      outputFormat (output),
      videoFormat (std::move (video)),
      soundFile (videoFormat != nullptr ? transcode_job::createPrivateTempFile() : juce::File (destinationPath)),
      videoFile (videoFormat != nullptr ? juce::File (destinationPath) : juce::File())
{
}

Job::~Job()
{
    if (videoFormat != nullptr)
        soundFile.deleteFile(); // made with the job, whether it ran or not
}

int Job::closestListed (int wanted, const juce::Array<int>& possible)
{
    if (possible.isEmpty())
        return 0;

    return possible.contains (wanted) ? wanted : possible.getLast();
}

std::unique_ptr<juce::AudioFormatReader> Job::openReader() const
{
    auto stream = juce::File (sourcePath).createInputStream();

    if (stream == nullptr)
        return nullptr;

    return std::unique_ptr<juce::AudioFormatReader> (inputFormat.createReaderFor (stream.release(), true));
}

std::unique_ptr<juce::AudioFormatWriter> Job::openWriter (const juce::AudioFormatReader& reader, int rate) const
{
    auto stream = std::make_unique<juce::FileOutputStream> (soundFile, transcode_job::outputBufferBytes);

    if (stream->failedToOpen() || ! stream->setPosition (0) || ! stream->truncate().wasOk())
        return nullptr;

    const auto bits = closestListed ((int) reader.bitsPerSample, outputFormat.getPossibleBitDepths());
    const auto channels = juce::jmin ((int) reader.numChannels, outputFormat.canDoStereo() ? 2 : 1);
    const auto quality = outputFormat.getQualityOptions().size() / 2;
    const juce::ScopedLock sl (transcode_job::writerCreation);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        outputFormat.createWriterFor (stream.get(), rate, (unsigned int) channels, bits, juce::StringPairArray (false), quality));

    if (writer != nullptr)
        stream.release(); // the writer owns it now

    return writer;
}

bool Job::writeBlocks (juce::int64 total, const BlockWriter& writeBlock, ProgressCallback callback, void* context)
{
    juce::int64 written = 0;

    while (written < total)
    {
        const auto block = (int) juce::jmin<juce::int64> (transcode_job::blockSamples, total - written);

        if (! writeBlock (written, block))
            break;

        written += block;

        if (written < total && callback != nullptr && ! callback (context, written, total))
            break;
    }

    return written >= total;
}

bool Job::writeResampled (juce::AudioFormatReader& reader, juce::AudioFormatWriter& writer, ProgressCallback callback,
                          void* context)
{
    // Written at a rate other than its own, the sound would play faster or slower and at another pitch.
    const auto rate = writer.getSampleRate();
    juce::AudioFormatReaderSource source (&reader, false);
    juce::ResamplingAudioSource resampler (&source, false, (int) writer.getNumChannels());
    resampler.setResamplingRatio (reader.sampleRate / rate);
    resampler.prepareToPlay (transcode_job::blockSamples, rate);
    const auto total = (juce::int64) std::llround ((double) reader.lengthInSamples * rate / reader.sampleRate);
    return writeBlocks (total, [&] (juce::int64, int count) { return writer.writeFromAudioSource (resampler, count, count); },
                        callback, context);
}

bool Job::convertSound (ProgressCallback callback, void* context)
{
    auto reader = openReader();

    if (reader == nullptr)
        return false;

    const auto ownRate = juce::roundToInt (reader->sampleRate);
    auto writer = openWriter (*reader, closestListed (ownRate, outputFormat.getPossibleSampleRates()));

    if (writer == nullptr)
        return false;

    const auto converted = juce::roundToInt (writer->getSampleRate()) == ownRate
        ? writeBlocks (reader->lengthInSamples,
                       [&] (juce::int64 start, int count) { return writer->writeFromAudioReader (*reader, start, count); },
                       callback, context)
        : writeResampled (*reader, *writer, callback, context);

    writer.reset(); // flushes and closes the sound file before anyone reads it
    return converted;
}

bool Job::run (ProgressCallback callback, void* context)
{
    const auto converted = convertSound (callback, context);

    if (videoFormat == nullptr)
        return converted;

    // A stopped sound conversion still gives a video of what was converted, but never a success.
    const auto made = videoFormat->encode (soundFile, videoFile);
    soundFile.deleteFile();
    return converted && made;
}

} // namespace transcode
