#pragma once

#include "ombra/AlignedAudioBuffer.h"
#include "ombra/sources/ReversibleAudioSource.h"

namespace ombra
{

/** On request repeats a short segment (70 ms by default) of what it would play instead of playing on.
    The segment is captured where play was last positioned; while stuttering the source below stays
    there, and play resumes from there when the stutter stops. */
class StutteringAudioSource : public ReversibleAudioSource
{
public:
    static constexpr double defaultLengthSeconds = 0.07;

    StutteringAudioSource (ReversibleAudioSource* source, bool ownsSource);
    ~StutteringAudioSource() override;

    /** May wait for the audio thread's block to end. */
    void setSource (ReversibleAudioSource* newSource, bool ownsNewSource);

    void prepareToPlay (int blockSize, double rate) override;
    void releaseResources() override;
    /** Audio thread. Plays silence for a block when a length change holds the segment. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
    void setNextReadPosition (juce::int64 position) override;
    juce::int64 getNextReadPosition() const override;
    juce::int64 getTotalLength() const override;
    bool isLooping() const override;
    bool isReversed() const override;
    void setReversed (bool shouldBeReversed) override;

    /** Length in source samples. May allocate, and wait for the audio thread's block to end. */
    void setStutterLength (int samples);
    void setStutterLengthMs (double ms);
    void resetStutterLength();
    int getStutterLength() const noexcept { return stutterLength; }
    double getStutterLengthMs() const;
    /** Where the segment now held was captured, in source samples. */
    juce::int64 getCapturePosition() const noexcept { return capturedAt; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** Returns whether the segment plays from its first sample (it does unless play has not been
        positioned since the last capture). */
    bool startStutter();
    void stopStutter() noexcept { stuttering = false; }
    bool isStuttering() const noexcept { return stuttering; }

    static inline std::atomic<int> liveInstances { 0 };

private:
    void deleteOwnedSource();
    void capture();
    void fadeSegmentEdges();
    void playSegment (const juce::AudioSourceChannelInfo& info);

    ReversibleAudioSource* source = nullptr;
    bool ownsSource = false;
    std::atomic<bool> stuttering { false };
    std::atomic<int> stutterLength { 3087 };
    std::atomic<juce::int64> captureStart { 0 }, capturedAt { 0 };
    int readOffset = 0;
    bool prepared = false;
    std::atomic<double> sampleRate { 44100.0 };
    int blockSize = 512;
    AlignedAudioBuffer segment { 2, 3087 };
    std::atomic<bool> recapture { true }, restartSegment { false };

    // Held by the audio thread for a block, and by whoever reshapes the segment or swaps the source.
    juce::SpinLock segmentLock;

    JUCE_DECLARE_NON_COPYABLE (StutteringAudioSource)
};

} // namespace ombra
