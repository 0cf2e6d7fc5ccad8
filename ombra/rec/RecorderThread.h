#pragma once

#include "base/core/Flags.h"
#include "ombra/rec/AsynchronousOutputStream.h"
#include "ombra/rec/BufferingAudioSinkThread.h"
#include "ombra/rec/FileNameBuilder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace rec
{

/** The recording thread ("Recorder"): for every selected source it opens a file, creates an
    audio-format writer on it when the first audio arrives, and writes that source's two channels
    (source i: channels 2i and 2i+1 of each block) into it through an asynchronous output stream.
    It can hold the writing back until a signal arrives on a watched source, pauses itself when the
    disk is nearly full, keeps the elapsed and an estimated remaining time, and a list of markers.

    Pausing stops the audio thread from handing blocks over; what was handed over before is still
    written. Every write failure of an output (its stream, its writer, or no writer at all) marks
    it failed and is broadcast as a change; closing tells which files were kept intact and which
    failed, file by file.

    Configuration, opening and closing: message thread. writeBlock: this thread, or the message
    thread through drain once the thread has stopped. */
class RecorderThread : public juce::ChangeBroadcaster,
                       public BufferingAudioSinkThread
{
public:
    enum Source { channelA, channelB, masterMix, channelC, channelD, auxInput, numSources };
    static constexpr double maxRemainingSeconds = 359999.0;
    static constexpr juce::int64 minFreeBytes = 1048576;

    struct Marker
    {
        juce::int64 position;
        juce::String text, detail;
    };

    struct Status
    {
        int elapsedSeconds;
        int remainingSeconds;
        juce::int64 lastMarkerPosition;
    };

    /** What closing outputs found, file by file: kept with audio, failed while writing (kept as far
        as written), or never given audio (deleted); and the samples the audio thread could not
        hand over since the outputs were opened (the files kept lack them). */
    struct Closed
    {
        juce::StringArray intact, failed, empty;
        juce::int64 lostSamples = 0;
        bool allHeldAudio() const { return failed.isEmpty() && empty.isEmpty() && lostSamples == 0; }
        void add (const Closed& other);
    };

    /** Opens the stream of a new file. The default opens a file output stream. Set it while no
        output is open. */
    using StreamOpener = std::function<std::unique_ptr<juce::OutputStream> (const juce::File&)>;

    static RecorderThread& getInstance();
    static void deleteInstance();

    RecorderThread();
    ~RecorderThread() override;

    /** Takes the format (null keeps the current one; none at all means WAV) and opens a file for
        every source of the set not yet open, closing the open ones left out. False when the folder
        cannot be made, a file cannot be opened, or no source is given. */
    bool openOutputs (std::unique_ptr<juce::AudioFormat> newFormat, core::Flags sources);
    Closed closeSource (int sourceIndex);
    /** Closes every output and returns to idle, reporting (and only then forgetting) the samples
        lost since the outputs were opened. Call while the thread is stopped. */
    Closed closeAll();

    bool addOutput (std::unique_ptr<juce::OutputStream> stream, std::unique_ptr<juce::AudioFormat> newFormat, int sourceIndex,
                    const juce::String& name);
    bool removeOutput (int sourceIndex, const juce::String& name);

    void setPaused (bool shouldPause);
    bool isPaused() const noexcept { return paused.load(); }
    bool hasOpenOutputs() const noexcept { return openSources.load() != 0; }
    core::Flags getOpenSources() const noexcept { return openSources.load(); }
    bool isDiskFull() const noexcept { return diskFull.load(); }
    /** Some output failed to write since the outputs were opened. Any thread. */
    bool hasWriteFailed() const noexcept { return writeFailed.load(); }
    bool isWaitingForSignal() const noexcept { return autoStart.load() && ! started.load(); }
    void startWithoutSignal();

    void setFormat (std::unique_ptr<juce::AudioFormat> newFormat);
    juce::AudioFormat* getFormat() const noexcept { return format.get(); }
    void setSampleRate (double rate) { sampleRate.store (rate); }
    double getSampleRate() const noexcept { return sampleRate.load(); }
    void setQuality (int q) { quality.store (q); }
    int getQuality() const noexcept { return quality.load(); }
    void setGain (double g) { gain.store (g); }
    void setMixToStereo (bool on) { mixToStereo.store (on); }
    void setAutoStart (bool on) { autoStart.store (on); }
    bool isAutoStart() const noexcept { return autoStart.load(); }
    /** Source 0..3 is A, B, C, D; 5 the aux input. */
    void setWatch (int sourceIndex, bool on);

    void setFolder (const juce::String& path);
    juce::String getFolder() const;
    void setFileNamePattern (const juce::String& pattern) { nameBuilder.setPattern (pattern); }
    juce::String getFileNamePattern() const { return nameBuilder.getPattern(); }
    void setStreamOpener (StreamOpener opener) { openStream = std::move (opener); }

    std::array<juce::String, numSources> getPaths() const;
    juce::StringArray getQualityOptions() const;
    juce::String getQualityOptionName (int n) const;

    void insertMarker (juce::int64 position, const juce::String& text, const juce::String& detail);
    void removeMarker (juce::int64 position);
    std::vector<Marker> getMarkers() const;
    Status getStatus() const;
    /** Minus the overflow count when blocks were lost, otherwise the FIFO's fill ratio. */
    float getFifoHealth() const;
    /** Samples lost to overflows since the outputs were last closed. Any thread. */
    juce::int64 getLostSamples() const noexcept { return lostSamples.load(); }

    juce::int64 getSamplesWritten() const noexcept { return samplesWritten.load(); }
    double getElapsedSeconds() const noexcept { return elapsedSeconds.load(); }
    double getRemainingSeconds() const noexcept { return remainingSeconds.load(); }

    static const char* getSourceName (int sourceIndex);
    static juce::String getFileSuffix (int sourceIndex);

    static inline std::atomic<int> liveInstances { 0 };

protected:
    void writeBlock (const juce::AudioBuffer<float>& block) override;
    /** Counts the loss; the writing thread marks it in the recording when it next writes. */
    void handleOverflow (int numSamples) override;
    bool isAcceptingBlocks() const override { return ! paused.load() || isWaitingForSignal(); }

private:
    struct Output;

    std::atomic<int> quality { 3 };
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<juce::int64> samplesWritten { 0 };
    std::atomic<double> elapsedSeconds { 0.0 }, remainingSeconds { 0.0 };
    std::array<std::vector<std::unique_ptr<Output>>, numSources> outputs;
    std::array<juce::String, numSources> paths;
    std::vector<Marker> markers;
    std::atomic<bool> paused { false }, mixToStereo { false }, autoStart { false },
        diskFull { false }, writeFailed { false };
    std::atomic<int> openSources { 0 };
    std::array<std::atomic<bool>, numSources> watch {};
    juce::String folder;
    FileNameBuilder nameBuilder;
    std::unique_ptr<juce::AudioFormat> format;
    std::atomic<double> gain { 1.0 };
    juce::String lastDefaultPath;
    juce::CriticalSection markersLock, outputsLock, pathsLock;
    StreamOpener openStream;
    juce::int64 freeBytes = 0, lastFreeBytes = 0;
    double lastCheckSeconds = 0.0;
    int estimateCount = 0;
    std::atomic<int> overflowCount { 0 };
    std::atomic<juce::int64> lostSamples { 0 };
    bool overflowMarked = false;   // this thread, or the message thread while it is stopped
    ombra::AlignedAudioBuffer work;
    std::vector<int> integers;

    juce::AudioFormat& getOrMakeFormat();
    bool createWriter (Output& output);
    void markFailed (Output& output);
    Closed closeList (int sourceIndex);
    bool hasSignal (const juce::AudioBuffer<float>& block) const;
    void writePair (int pair, juce::AudioBuffer<float>& block);
    void updateRemainingTime();
    void markOverflow();
    void measureFreeSpace();
};

} // namespace rec
