#pragma once

#include "ombra/rec/Recorder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <vector>

namespace recording_fixtures
{

/** A uniquely named temporary folder, deleted with the object. */
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    const juce::File& get() const noexcept { return folder; }

private:
    juce::File folder;
};

/** The known test signal: distinct on each channel, within ±0.9, never silent for long. */
float knownSample (int channel, juce::int64 index);

/** Feeds the recorder's audio callback numSamples of the known signal over the channels, in blocks
    whose lengths cycle through blockSizes, waiting for room whenever the FIFO could not take the
    next block (the test stands in for the audio thread, which never waits). */
void feedKnownSignal (juce::AudioIODeviceCallback& callback, const std::function<int()>& fifoFree, int channels,
                      juce::int64 numSamples, const std::vector<int>& blockSizes, juce::int64 firstIndex = 0);

/** ffprobe's stream entries of the first audio stream ("codec_name", "duration_ts", "duration",
    "start_time", "sample_rate", "channels"); empty when ffprobe failed. */
juce::StringPairArray probe (const juce::File& file);

/** Every sample of a file read back as floats through JUCE's formats; empty when unreadable. */
juce::AudioBuffer<float> readBack (const juce::File& file);

/** The first index at which the 16-bit file samples differ from the known signal, -1 when none. */
juce::int64 firstMismatch (const juce::AudioBuffer<float>& samples, juce::int64 firstIndex = 0);

/** A lossy file decoded by ffmpeg (which skips the encoder's priming samples) as floats; empty when
    it could not be decoded. */
juce::AudioBuffer<float> decodeWithFfmpeg (const juce::File& file);

/** How closely one channel of a decoded lossy take follows the known signal: the signal-to-error
    ratio in dB over a stretch from the middle, at the offset within ±maxLag samples that fits best
    (decoders disagree by a frame or so on the delay they remove). */
double signalToErrorDb (const juce::AudioBuffer<float>& decoded, int channel, int maxLag);

/** Records the listener calls of a recorder. */
struct RecordingListener : ombra::RecorderListener
{
    juce::StringArray events, opened, finished, failures;
    std::vector<ombra::RecorderState> states;

    void recordingStarted (ombra::Recorder*) override { events.add ("started"); }
    void recorderStateChanged (ombra::Recorder*, ombra::RecorderState state) override;
    void recordingFolderChanged (ombra::Recorder*, juce::String) override { events.add ("folder"); }
    void fileNamePatternChanged (ombra::Recorder*, juce::String) override { events.add ("pattern"); }
    void recordingFilesOpened (ombra::Recorder*, juce::String paths) override;
    void recordingArmed (ombra::Recorder*, bool) override { events.add ("armed"); }
    void recordingStopped (ombra::Recorder*) override { events.add ("stopped"); }
    void recordingFinished (ombra::Recorder*, juce::String paths) override;
    void recordingFailed (ombra::Recorder*, juce::String message) override;
};

} // namespace recording_fixtures
