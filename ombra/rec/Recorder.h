#pragma once

#include "base/core/Flags.h"
#include "base/core/Notifier.h"
#include "ombra/rec/RecorderListener.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace rec
{
class RecorderCallback;
class RecorderThread;
} // namespace rec

namespace ombra
{

/** The process-wide front of audio recording: turns start and stop into work for the recording
    thread, keeps the state (idle, recording, waiting for signal) and tells its listeners of states,
    the folder, the name pattern, the files of a finished recording and failures. It owns the
    audio callback that the session calls every block. Message thread, all of it. */
class Recorder : public juce::ChangeListener,
                 public core::Notifier<Recorder, RecorderListener>
{
public:
    enum FileFormat { wav, aiff, oggVorbis, flac, aac, numFileFormats };

    static Recorder& getInstance();
    /** Closes the outputs and deletes the recorder and the recording thread. */
    static void deleteInstance();

    ~Recorder() override;

    /** The callback the session calls for every audio block (and prepares before a start). */
    juce::AudioIODeviceCallback& getAudioCallback() noexcept;
    rec::RecorderCallback& getRecorderCallback() noexcept { return *callback; }
    rec::RecorderThread& getThread() noexcept { return thread; }

    void setSources (core::Flags newSources) { sources = newSources; }
    core::Flags getSources() const { return sources; }
    void setFileFormat (int index);
    int getFileFormat() const noexcept { return fileFormat; }
    void setQuality (int quality);
    /** The quality the next files are written at: 1 and up, the format's option one below. */
    int getQuality() const noexcept;
    void setRecordingFolder (const juce::String& path);
    void setFileNamePattern (const juce::String& pattern);
    void setInputChannels (const juce::BigInteger& mask);
    void setSampleRate (double sampleRate);

    bool start();
    /** Pauses, lets the thread write out everything the audio thread handed over, then closes the files. */
    void stop();

    bool isRecording() const noexcept { return recording; }
    bool isWaitingForSignal() const noexcept { return waitingForSignal; }
    bool setPaused (bool paused);
    /** Closes one source's outputs, every one for -1; true when every closed output held audio
        and was written without failure. */
    bool closeOutputs (int sourceIndex);

    int getElapsedSeconds() const;
    double getElapsedMilliseconds() const;
    /** How much audio the last finished recording lacks because writing fell behind (its files
        are kept, with a gap); 0 for an intact one. Set before recordingFinished is sent. */
    double getLostMilliseconds() const noexcept { return lostMilliseconds; }

    void setAutoStart (bool on);
    void setSourceWatched (const juce::String& source, bool watched);
    void startWithoutSignal();

    static std::unique_ptr<juce::AudioFormat> createFormat (int index);

protected:
    void listenerAdded (RecorderListener* listener) override;

private:
    Recorder();

    rec::RecorderThread& thread;
    std::unique_ptr<rec::RecorderCallback> callback;
    bool recording = false;
    core::Flags sources;
    bool autoStart = false;
    bool watchA = false, watchB = false, watchC = false, watchD = false;
    bool waitingForSignal = false;
    int fileFormat = -1;
    bool failureReported = false, diskFullReported = false;
    double lostMilliseconds = 0.0;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void refreshState();
    void reportFailures();
    void announceSettings();
    bool anyListenerAnswers (bool (RecorderListener::*query)(), bool answer);
    juce::String joinedPaths (bool includeEmpty) const;
    void finish (const juce::String& paths);
    void reportLoss (juce::int64 lostSamples, const juce::StringArray& files);
    void sendFailure (const juce::String& message);

    JUCE_DECLARE_WEAK_REFERENCEABLE (Recorder)
};

} // namespace ombra
