#pragma once

#include "engine/tempo/BeatClock.h"
#include "ombra/AlignedAudioBuffer.h"
#include "ombra/OmbraAudioProcessor.h"

#include <array>
#include <atomic>
#include <mutex>

namespace marlowfen_engine
{

/** Adds clicks to the master output on the master clock's beats: a normal click on every point
    of the click index and an accent where that point is also a point of the accent index.

    A new sound is decoded on the message thread into the pair of click buffers that is not
    playing and taken over by the audio thread at the next click; the pair is handed over through
    one atomic state, so neither thread ever touches a pair the other one uses. */
class MetronomeAudioProcessor : public ombra::OmbraAudioProcessor
{
public:
    MetronomeAudioProcessor();
    ~MetronomeAudioProcessor() override;

    /** The clock it follows (not owned); the session passes its master clock when prepared. */
    void setBeatClock (BeatClock* clock);
    void setEnabled (bool on, int clickIndex);
    bool isEnabled() const { return enabled.load (relaxed); }
    /** 5 (every 4 beats) or 7 (every 16 beats). */
    void setAccentIndex (int index);
    /** Chooses one of the four built-in sounds; an index outside 0..3 plays sound 0. */
    void setSound (int index);

    /** Frames of the normal or accented click in use (with the resampling margin when
        resampled). Not while processing. */
    int getClickLength (bool accent) const;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    /** Audio thread. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    static inline std::atomic<int> liveInstances { 0 };

private:
    static constexpr auto relaxed = std::memory_order_relaxed;
    // The inactive pair's hand-over: the message thread owns it while idle or loading. The active
    // pair and the state share one atomic word, so a loader never reads a pair the audio thread
    // is about to switch to.
    enum SwapState { idle, loading, ready };
    static constexpr int handOverWord (int pair, SwapState state) { return pair | ((int) state << 1); }
    static constexpr int pairOf (int word) { return word & 1; }
    static constexpr SwapState stateOf (int word) { return (SwapState) (word >> 1); }

    std::atomic<BeatClock*> clock { nullptr };
    std::atomic<int> clickIndex { 3 }, accentIndex { 7 };
    std::atomic<bool> enabled { false };
    std::atomic<double> sampleRate { 0.0 };

    // Slots 0 and 1 the normal click, 2 and 3 the accent; the active pair is p, p + 2.
    std::array<ombra::AlignedAudioBuffer, 4> clicks;
    std::atomic<int> handOver { handOverWord (0, idle) };
    std::mutex loadLock;   // message thread and prepareToPlay: one loader at a time
    int soundIndex = 0;

    // Audio thread only.
    int clickRemaining = -1;
    bool accentPlaying = false;

    void loadSound (int pair, double rate);
    void takePendingSwap();
    int activePair() const { return pairOf (handOver.load()); }
    /** Adds the end of the click in progress, or a click from sample start. */
    void addClick (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& click,
                   int clickOffset, int start, int count);
    void continueClick (juce::AudioBuffer<float>& buffer);
    void startClicks (juce::AudioBuffer<float>& buffer, const BeatClock& beatClock, double rate);
};

} // namespace marlowfen_engine
