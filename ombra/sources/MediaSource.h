#pragma once

#include "ombra/sources/ReversibleAudioSource.h"

#include <atomic>
#include <utility>
#include <vector>

namespace ombra
{

class ExtendedAudioFormatReader;
class SmoothingAudioFormatReaderSource;
class BidirectionalBufferingAudioSource;
class ReversibleAudioSourceAdapter;
class LoopingAudioSource;
class StutteringAudioSource;
class PositionableResamplingAudioSource;

/** The playable sound of one clip: builds and owns the chain from the clip's reader up (file edge
    fades, buffering for streamed readers, reversing, looping, stuttering, resampling to the output
    rate) and records the source ranges each block covered, which the pad's audio cursor consumes.
    Positions and lengths on this interface are output samples unless named otherwise. */
class MediaSource : public ReversibleAudioSource
{
public:
    /** A span of output samples; a negative length was played downwards from start. */
    struct PlayedRange
    {
        juce::int64 start = 0, length = 0;
        juce::int64 getEnd() const noexcept { return start + length; }
        bool operator== (const PlayedRange& other) const noexcept { return start == other.start && length == other.length; }
    };

    static constexpr int playedRangeCapacity = 256;

    /** Takes over one use of the reader (may be null); it goes back to the trasher on destruction. */
    explicit MediaSource (ExtendedAudioFormatReader* reader);
    ~MediaSource() override;

    void prepareToPlay (int blockSize, double rate) override;
    void releaseResources() override;
    /** Audio thread. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
    void setNextReadPosition (juce::int64 newPosition) override;
    juce::int64 getNextReadPosition() const override { return position; }
    juce::int64 getTotalLength() const override;
    bool isLooping() const override;
    bool isReversed() const override;
    void setReversed (bool shouldBeReversed) override;
    /** Which way the owner's starts and loop wraps go, so that a streamed clip keeps ready what they
        read first: the samples after the clip's and the loop's starts, or before the clip's and the
        loop's ends backwards. Unlike setReversed, which the warping stage sets block by block, it is
        known before a start renders. Never waits: the audio thread, or any other. */
    void setStartsGoBackwards (bool backwards) noexcept;

    /** The loop in milliseconds of the clip; false without a reader or when nothing changed (the loop
        points are set again in any case). The loop and stutter setters are plain requests that the
        audio thread sees at its next block. */
    bool setLoopRange (double startMs, double lengthMs);
    std::pair<double, double> getLoopRange() const { return { loopRangeStartMs, loopRangeLengthMs }; }
    void startLooping();
    void stopLooping();
    /** See LoopingAudioSource::fadeInNextPass. Audio thread. */
    void fadeInNextPass() noexcept;
    /** Goes on from where the other source stands, as the other would have: its position, direction,
        loop, loop pass and the ranges played but not yet heard. For a source of the same sound, sample for
        sample, taking the other's place in play. Allocates nothing. Audio thread. */
    void continueFrom (const MediaSource& other) noexcept;
    /** Whether continueFrom would go on from the other now without a gap: always for a clip read
        straight from its reader. A streamed one brings its buffering window to where the other reads
        next, block by block, and can go on once the window holds what play reads from there (after
        the wrap of the other's loop too) for as long as its buffering thread needs to keep ahead;
        meanwhile it takes the other's loop and keeps ready what the other's starts and wraps read
        first, the way the other goes.
        Never waits, allocates nothing. Audio thread. */
    bool canContinueFrom (const MediaSource& other) noexcept;
    juce::int64 getLoopCount() const;

    void setStuttering (bool shouldStutter);
    bool isStuttering() const noexcept { return stuttering; }
    /** May wait for the audio thread's block to end. */
    void setStutterLengthMs (double ms);
    double getStutterLengthMs() const noexcept { return stutterLengthMs; }
    double getStutterPositionMs() const;

    double getLengthMs() const;
    double getPositionMs() const noexcept { return positionMs; }
    double getProgress() const;
    double msToNormalised (double ms) const;
    double normalisedToMs (double x) const;
    double msToSourceSamples (double ms) const;
    juce::int64 msToSourceSamplesRounded (double ms) const;
    double msToSourceSamplesClamped (double ms) const;
    juce::int64 msToSourceSamplesClampedRounded (double ms) const;
    double sourceSamplesToMs (double samples) const;
    juce::int64 sourceToOutputSamples (juce::int64 n) const;
    juce::int64 outputToSourceSamples (juce::int64 n) const;
    double getReaderSampleRate() const;
    /** The clip's reader (the source keeps its use), or null. */
    ExtendedAudioFormatReader* getReader() const noexcept { return reader; }

    /** The ranges played since the last reset; the audio cursor works on them. Audio thread. */
    std::vector<PlayedRange>& getPlayedRanges() noexcept { return playedRanges; }
    /** Collapses the list to where play has reached, and returns that. Audio thread. */
    juce::int64 resetPlayedRanges();

    void setMediaSection (bool hasSection, bool silent, double startMs, double lengthMs);
    bool getMediaSection (double& startMs, double& lengthMs, double& outputSampleRate) const;
    bool isSilentMedia() const noexcept { return silent; }

    /** Keeps a value from 0 to 999.99; always returns true. */
    bool setBpm (float newBpm);
    float getBpm() const noexcept { return bpm; }

    /** Without a buffering stage, the reader's load progress (start, end); with one, the buffered window
        as (start, length) fractions of the clip, never complete. */
    std::pair<double, double> getBufferedRange (bool& complete) const;

    bool hasBufferingStage() const noexcept { return bufferingSource != nullptr; }
    /** Whether the clip's samples [sourceStart, sourceStart + count) (source samples) play as the file
        has them now: always for a clip read straight from its reader; for a streamed one, once its
        buffering stage holds them (where its starts and its loop's wrap read first is kept ready). Never waits: the
        audio thread, or a thread serialised with it. */
    bool holds (juce::int64 sourceStart, int count) const noexcept;

    static inline std::atomic<int> liveInstances { 0 };

private:
    void appendRange (PlayedRange range);
    void appendIfNotEmpty (PlayedRange range);
    void recordLoopingForwards (juce::int64 e, int n, juce::int64 m, juce::int64 t);
    void recordLoopingBackwards (juce::int64 e, int n, juce::int64 m, juce::int64 t);
    void recordBlock (juce::int64 e, int n, juce::int64 chainBefore);
    void keepStartsReady() noexcept;
    /** Loop points in source samples; a change keeps the new loop's start ready. */
    void setLoopPoints (juce::int64 start, juce::int64 length) noexcept;
    void takeLoopOf (const MediaSource& other) noexcept;

    std::atomic<double> loopRangeStartMs { 0 }, loopRangeLengthMs { 0 };
    std::atomic<juce::int64> loopStart { 0 }, loopLength { 0 };
    std::atomic<bool> startsGoBackwards { false };
    std::vector<PlayedRange> playedRanges;
    ExtendedAudioFormatReader* reader;
    SmoothingAudioFormatReaderSource* smoothingSource = nullptr;
    BidirectionalBufferingAudioSource* bufferingSource = nullptr;
    ReversibleAudioSourceAdapter* reversingSource = nullptr;
    LoopingAudioSource* loopingSource = nullptr;
    StutteringAudioSource* stutteringSource = nullptr;
    PositionableResamplingAudioSource* resamplingSource = nullptr;
    std::atomic<double> positionMs { 0 };
    double sampleRate = 0;
    std::atomic<float> bpm { 0 };
    juce::int64 position = 0;
    std::atomic<double> stutterLengthMs { 0 };
    std::atomic<bool> stuttering { false };
    bool hasSection = false, silent = false;
    double sectionStartMs = 0, sectionLengthMs = 0;

    JUCE_DECLARE_NON_COPYABLE (MediaSource)
};

} // namespace ombra
