/*
 * Makes a signal that can be computed again from channel and index alone, and measures how well a
 * recording kept it. No reference buffer is stored: the feeder writes knownSample into the
 * recorder's callback, and the two comparisons call it again, one for exact 16-bit samples and one
 * for lossy audio. ffprobe and ffmpeg run as child processes and give an outside opinion on the
 * files, with empty results when they fail. The listener methods note what was announced, for the
 * tests to read afterwards.
 */
#include "RecordingFixtures.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

namespace recording_fixtures
{

TempFolder::TempFolder()
    : folder (test_support::createUniqueTempFolder ("ombra-rec-"))
{
}

TempFolder::~TempFolder()
{
    folder.deleteRecursively();
}

float knownSample (int channel, juce::int64 index)
{
    const auto t = (double) index / 44100.0;
    // Channel 0 carries 220 Hz and channel 1 carries 330 Hz, so swapped or mixed channels do not
    // match.
    const auto tone = std::sin (2.0 * juce::MathConstants<double>::pi * (220.0 + 110.0 * channel) * t);
    const auto ramp = (double) (index % 997) / 997.0 - 0.5;
    // Peaks stay within 0.6 + 0.3 x 0.5 = 0.75, so nothing clips. The ramp repeats every 997
    // samples, out of step with the tone, which makes a shifted stretch easy to tell.
    return (float) (0.6 * tone + 0.3 * ramp);
}

void feedKnownSignal (juce::AudioIODeviceCallback& callback, const std::function<int()>& fifoFree, int channels,
                      juce::int64 numSamples, const std::vector<int>& blockSizes, juce::int64 firstIndex)
{
    // Needs at least one block size, and a positive one among them, or the loop below would never
    // advance. The buffer is made once for the longest block, and shorter ones use its start.
    const auto longest = *std::max_element (blockSizes.begin(), blockSizes.end());
    juce::AudioBuffer<float> block (channels, longest);
    size_t which = 0;

    for (juce::int64 done = 0; done < numSamples;)
    {
        // Takes the sizes in turn and trims the last: 1000 samples in blocks of 256 go out as 256,
        // 256, 256 and 232.
        const auto length = (int) juce::jmin ((juce::int64) blockSizes[which++ % blockSizes.size()], numSamples - done);
        // A block longer than the whole FIFO would wait here forever, so block sizes must stay
        // below its capacity.
        while (fifoFree() < length)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < length; ++i)
                block.setSample (ch, i, knownSample (ch, firstIndex + done + i));

        // The same buffer serves as input and output, so the callback may overwrite it; that is
        // why it is filled anew each time round.
        callback.audioDeviceIOCallbackWithContext (block.getArrayOfReadPointers(), channels, block.getArrayOfWritePointers(),
                                                   channels, length, {});
        done += length;
    }
}

juce::StringPairArray probe (const juce::File& file)
{
    juce::ChildProcess process;
    juce::StringPairArray entries;
    if (! process.start (juce::StringArray { "ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                             "stream=codec_name,duration_ts,duration,start_time,sample_rate,channels", "-of",
                                             "default=noprint_wrappers=1", file.getFullPathName() }))
        return entries;

    // The output is read before the wait, since a child whose pipe is full would block and never
    // finish.
    const auto output = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (60000) || process.getExitCode() != 0)
        return entries;

    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.contains ("="))
            entries.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
    return entries;
}

juce::AudioBuffer<float> decodeWithFfmpeg (const juce::File& file)
{
    // "take.mp3" is decoded to "take-decoded.wav" beside it, so the temporary folder's deletion
    // also covers a leftover.
    const auto decoded = file.getSiblingFile (file.getFileNameWithoutExtension() + "-decoded.wav");
    juce::ChildProcess process;
    if (! process.start (juce::StringArray { "ffmpeg", "-v", "error", "-y", "-i", file.getFullPathName(), "-c:a", "pcm_f32le",
                                             decoded.getFullPathName() })
        || ! process.waitForProcessToFinish (60000) || process.getExitCode() != 0)
        return {};

    auto samples = readBack (decoded);
    decoded.deleteFile();
    return samples;
}

double signalToErrorDb (const juce::AudioBuffer<float>& decoded, int channel, int maxLag)
{
    constexpr int stretch = 8192;
    const auto from = (juce::int64) decoded.getNumSamples() / 2;
    // Too short a recording gives 0 dB, which fails a caller's lower limit instead of reading
    // outside the buffer. With maxLag 2048, 20480 samples are enough.
    if (from - maxLag < 0 || from + maxLag + stretch > decoded.getNumSamples())
        return 0.0;

    double signal = 0.0;
    for (int i = 0; i < stretch; ++i)
        signal += juce::square ((double) knownSample (channel, from + i));

    auto smallestError = std::numeric_limits<double>::max();
    for (int lag = -maxLag; lag <= maxLag; ++lag)
    {
        double error = 0.0;
        // Stops adding once this lag can no longer beat the best one; the unfinished sum is no
        // smaller, so the minimum below ignores it.
        for (int i = 0; i < stretch && error < smallestError; ++i)
            error += juce::square ((double) decoded.getSample (channel, (int) (from + lag + i)) - knownSample (channel, from + i));
        smallestError = std::min (smallestError, error);
    }

    // The floor keeps a perfect match from dividing by zero. A result of 15 dB means the error
    // holds about 1/32 of the signal's energy.
    return 10.0 * std::log10 (signal / std::max (smallestError, 1.0e-12));
}

juce::AudioBuffer<float> readBack (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    juce::AudioBuffer<float> samples;
    if (reader == nullptr)
        return samples;

    // Sizes the buffer for the entire file, so the length has to fit in an int.
    samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&samples, 0, (int) reader->lengthInSamples, 0, true, true);
    return samples;
}

juce::int64 firstMismatch (const juce::AudioBuffer<float>& samples, juce::int64 firstIndex)
{
    for (int i = 0; i < samples.getNumSamples(); ++i)
        for (int ch = 0; ch < samples.getNumChannels(); ++ch)
        {
            // Samples are scaled by 32767 on the way out but read back as value / 32768, hence the
            // two factors. For 0.5: 16383.5 rounds to 16384, which reads back as 0.5 and gives
            // 16384 again.
            const auto expected = std::nearbyint (juce::jlimit (-32767.0f, 32767.0f, knownSample (ch, firstIndex + i) * 32767.0f));
            if (std::lround (samples.getSample (ch, i) * 32768.0f) != (long) expected)
                return i;
        }
    // Only the samples present are compared, so an empty or shortened buffer also ends here;
    // callers check the length separately.
    return -1;
}

// The event list keeps the order across all kinds of call, while the separate lists keep the
// values. None of them is locked.
void RecordingListener::recorderStateChanged (ombra::Recorder*, ombra::RecorderState state)
{
    events.add ("state");
    states.push_back (state);
}

void RecordingListener::recordingFilesOpened (ombra::Recorder*, juce::String paths)
{
    events.add ("opened");
    opened.add (paths);
}

void RecordingListener::recordingFinished (ombra::Recorder*, juce::String paths)
{
    events.add ("finished");
    finished.add (paths);
}

void RecordingListener::recordingFailed (ombra::Recorder*, juce::String message)
{
    events.add ("failed");
    failures.add (message);
}

} // namespace recording_fixtures
