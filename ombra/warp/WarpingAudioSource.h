#pragma once

#include "ombra/sources/AudioCursor.h"
#include "ombra/warp/ElastiqueAudioSource.h"
#include "ombra/warp/HandOverBudget.h"
#include "ombra/warp/MultiWarpingFunction.h"
#include "ombra/warp/ParabolicGlide.h"
#include "ombra/warp/ReversibleAudioSourceConnector.h"
#include "ombra/warp/ScratchAudioSource.h"

#include <atomic>
#include <memory>

namespace ombra
{

/** Plays a clip's source at a requested speed, in either direction, without or with keeping its
    pitch: each block a warping function splits the speed into a time-stretch factor for an
    optional time-stretching source and a resampling factor for the scratch resampler. Keeps the
    play position in source samples; in the stretching modes it follows the audio cursor, fed with
    the input the stretcher consumed.

    Warping modes: 0 resample only, 1 stretch, 2 hybrid. Requests (position, speed, mode,
    playing, scratching) take effect at the next block. A stretching mode comes into effect only
    where the stretcher can be reset at once (ElastiqueStretcher::resetIfReady): a start or a jump
    that finds its spare still being primed plays resampled from the same sample meanwhile, never
    silent or late, and is handed over to the stretcher as a change of tempo is. */
class WarpingAudioSource : public ReversibleAudioSource
{
public:
    explicit WarpingAudioSource (bool withElastique);
    ~WarpingAudioSource() override;

    /** Audio thread. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    void setNextReadPosition (juce::int64 position) override;
    juce::int64 getNextReadPosition() const override;
    juce::int64 getTotalLength() const override { return connector.getTotalLength(); }
    bool isLooping() const override { return connector.isLooping(); }
    bool isReversed() const override { return connector.isReversed(); }
    /** A change of direction negates the requested speed. */
    void setReversed (bool shouldBeReversed) override;

    void setSpeed (double newSpeed) noexcept { speed = newSpeed; }
    double getSpeed() const noexcept { return speed; }
    /** The speed for the direction set with setReversed. */
    void setSpeedForDirection (double x) noexcept { speed = reversed ? -x : x; }

    void setWarpingMode (int newMode) noexcept { requestedMode = newMode; }
    /** The mode in effect. */
    int getWarpingMode() const noexcept { return mode; }

    void setGlideTime (double ms);
    double getGlideTime() const noexcept { return requestedGlideMs; }

    /** The owner's cursor around each block, or null. Audio thread. */
    void setAudioCursor (AudioCursor* newCursor) noexcept { cursor = newCursor; }
    /** Set when playback starts; a rising edge re-seeks the input at the current position. A stop
        and a start between two blocks still count as a start: a stopped owner renders no block in
        which the stop could be seen. */
    void setPlaying (bool playing) noexcept
    {
        if (playing && ! playingRequested.exchange (true))
            startRequested = true;
        playingRequested = playing;
    }

    /** The input, not owned; it starts at 0 and takes this source's direction. */
    void setSource (ReversibleAudioSource* newSource);
    /** An input of the same sound takes the place of the one in play: it is read on from where that
        one was, and the stretcher and the resampler keep what they hold. Audio thread. */
    void replaceSource (ReversibleAudioSource* newSource);
    void reset();

    /** Lets the stretcher get ready, off the audio thread, for starts in a stretching mode at a speed,
        forwards, whose input (as read from the source from where they will be) is given: they then cost the audio thread a block (see
        ElastiqueStretcher::expectStarts). The input frames worth giving are getStartFramesToExpect,
        none without a stretcher. Off the audio thread. */
    void expectStarts (const juce::AudioBuffer<float>& input, int startMode, double startSpeed);
    int getStartFramesToExpect() const noexcept { return elastique != nullptr ? elastique->getMaxInputFrames() : 0; }
    /** Whether the owner may stretch: the stretcher holds its kits only while it may (see
        ElastiqueStretcher::setInUse). Its kits are sized for unity pitch until a pitch is written.
        Off the audio thread. */
    void setStretcherInUse (bool inUse);
    /** Whether the owner's sound needs the stretcher now or soon, and whether it plays meanwhile (see
        ElastiqueStretcher::setKitsWanted). Any thread, the audio thread too. */
    void setStretcherWanted (bool want, bool inPlay = false) noexcept
    {
        if (elastique != nullptr)
            elastique->setKitsWanted (want, inPlay);
    }
    /** Whether the stretcher has kits to stretch with. Any thread. */
    bool stretcherHasKits() const noexcept { return elastique != nullptr && elastique->getStretcher().hasKitsInPlace(); }
    /** The turn the stretcher's kits take at keeping their hops apart (ElastiqueStretcher::setTurn).
        Before prepare. */
    void setStretcherTurn (int turn) noexcept
    {
        if (elastique != nullptr)
            elastique->setStretcherTurn (turn);
    }
    /** The session's budget of jumps in play per block (a hand-over from the resampler among them),
        which a jump over it waits for playing resampled; null for none. Not owned; it outlives this.
        Any thread. */
    void setHandOverBudget (HandOverBudget* budget) noexcept { handOverBudget.store (budget, std::memory_order_release); }
    /** The stretcher, none without; for tests. */
    const ElastiqueStretcher* getStretcher() const noexcept { return elastique != nullptr ? &elastique->getStretcher() : nullptr; }
    /** Whether the stretcher's spare is primed for a start; for tests. */
    bool isStretcherPrimed() const noexcept { return elastique != nullptr && elastique->isSparePrimed(); }

    void setPositionMs (double ms);
    double getPositionMs() const;

    float getCurrentSpeed() const noexcept { return currentSpeed; }
    /** The speed heard: the resampler's in mode 0. */
    float getEffectiveSpeed() const noexcept { return mode != 0 ? currentSpeed : outputSpeed; }
    bool isPureTimeStretch() const noexcept { return pureTimeStretch; }
    /** While the last block was all stretched, the output frames still to play before a speed set
        now is heard (ElastiqueStretcher::getOutputBeforeNewTempo); else 0, a speed being heard from
        the next block. Audio thread. */
    double getOutputBeforeNewSpeed() const noexcept
    {
        return pureTimeStretch && elastique != nullptr ? elastique->getStretcher().getOutputBeforeNewTempo() : 0.0;
    }
    bool isPureTimeStretchAt (int mode, double speed);
    bool canStretchWithPitch (double pitch, int mode, double speed);

    void beginScratch (bool useGlide, bool stopNow);
    void endScratch (bool immediately);
    /** The next block changes speed at once; the glide then returns to 50 ms. */
    void jumpToSpeed();

    /** The connector's remembered block size and rate, to prepare a new input before handing it over. */
    const ReversibleAudioSourceConnector& getConnector() const noexcept { return connector; }

    /** The pitch ratio for the stretching modes; written by the owner. */
    std::atomic<double> pitch { 1.0 };

private:
    static constexpr double defaultGlideMs = 50.0;

    AudioCursor* cursor = nullptr;
    int mode = 0;
    float currentSpeed = 1.0f;
    double glideMs = 0.0;
    int glideIndex = 1;
    ParabolicGlide glide;
    ReversibleAudioSourceConnector connector;
    std::unique_ptr<ScratchAudioSource> scratch;
    std::unique_ptr<ElastiqueAudioSource> elastique;
    float outputSpeed = 1.0f;
    std::atomic<double> requestedGlideMs { defaultGlideMs };
    std::atomic<bool> restoreGlide { false };
    ReversibleAudioSource* source = nullptr;
    WarpResult warp;
    bool reversed = false;
    std::atomic<double> speed { 1.0 };
    std::atomic<int> requestedMode { 2 };
    double sampleRate = 0.0;
    bool scratchActive = false;
    std::atomic<bool> scratchRequested { false }, scratchGlideMode { false };
    bool playingActive = false;
    std::atomic<bool> playingRequested { false }, startRequested { false };
    std::atomic<juce::int64> pendingPosition { 0 };
    juce::int64 position = 0;
    std::atomic<bool> positionPending { false };
    MultiWarpingFunction warpingFunction;
    bool pureTimeStretch = false;
    // The stretcher holds input from before a jump, or from another source: it is reset before it plays.
    bool stretcherStale = true;
    std::atomic<HandOverBudget*> handOverBudget { nullptr };
    LiveInstances<WarpingAudioSource> live;

    struct Edges
    {
        bool scratchChange, playingChange;
        int previousMode;
    };

    void applyGlideTime();
    void setWarp (int newMode, float newSpeed);
    /** How a jump in this block resets the stretcher: as a start, or where the clip plays. */
    ElastiqueStretcher::Reset resetFor (const Edges& edges) const noexcept;
    /** Whether the block jumps in the input: a start, a seek, a turn, or a hand-over from the resampler. */
    bool jumpsIn (const Edges& edges) const noexcept;
    /** Resets the stretcher for the block's jump when it stretches; without a spare ready, the block
        plays resampled instead (mode 0) and the stretcher is reset at a later block. */
    void takeStretcherOver (const Edges& edges);
    /** Resets the stretcher if a spare is ready and, for a jump in play, the block's budget has one
        left: a start from silence spreads its stretching over its first blocks, a jump in play works
        it out whole. */
    bool resetWithinBudget (ElastiqueStretcher::Reset kind);
    juce::int64 seek (juce::int64 to);
    juce::int64 advancePosition();
    juce::int64 renderNormal (const juce::AudioSourceChannelInfo& info, const Edges& edges);
    juce::int64 renderScratchGlide (const juce::AudioSourceChannelInfo& info, const Edges& edges);
    void renderOutput (const juce::AudioSourceChannelInfo& info);
    void setStretch (float tempo, float stretchPitch);
};

} // namespace ombra
