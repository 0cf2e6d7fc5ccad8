#pragma once

#include "engine/tempo/clocks/BeatClock.h"

#include <atomic>
#include <cstdint>

namespace marlowfen_engine
{

/** The master clock. Its position is kept in tempo-independent units (a beat is 500 units, the
    span of 32 beats 16000), so a tempo change never moves the beat phase; times it returns are in
    real milliseconds (units / (bpm / 120)). The tempo is a double end to end.

    The audio thread advances, starts, stops and positions it from the session block; the message
    thread changes the tempo (never the position, so no block's advance is lost) and reads it. Every field is atomic (relaxed), so readers see old or
    new values, never torn ones. Changes are flagged and delivered by the owner's timer on the
    message thread (notify...IfChanged), never from the audio thread. */
class BeatClock : public clocks::BeatClock
{
public:
    static constexpr double unitsPerBeat = 500.0;
    static constexpr double spanUnits = 16000.0;

    BeatClock();

    double getOffsetToPreviousPoint (int index, double lead) const override;
    double getTimeToNextPoint (int index, double lead) const override;
    double getBpm (bool base = false) const override;
    bool isRunning() const override { return running.load (relaxed); }
    bool syncTo (clocks::BeatClock& other, bool tempoOnly, int index, bool useOtherBase, bool signalJump) override;
    double getQuantizeDurationMs (int index) const override;

    /** Any thread; a rate that is not a positive number leaves the clock unable to advance. */
    void setSampleRate (double rate);
    double getSampleRate() const noexcept { return sampleRate.load (relaxed); }

    /** Moves the clock over a block of numSamples while running. Audio thread. */
    void advance (int numSamples);
    /** Counts elapsed time only, while an external source positions the clock. Audio thread. */
    void advanceElapsedOnly (int numSamples);

    /** Starts running (from the position in units when it is not negative). */
    void start (double positionUnits = -1.0);
    void stop();
    void reset();
    /** Negative or NaN tempi count as 0, which stands the music still. A tempo asked with
        setBpmFromNextBeat and not yet applied is dropped. */
    void setBpm (double bpm, bool keepBase = false);
    /** A tempo the performer asks for while the music plays (typed, tapped, nudged): it applies at
        the first beat at least tempoNoticeMs ahead of the position where the audio thread next
        advances the clock, and is announced until then (getMeanBpmAhead), so that sound made ahead
        of its time, a stretcher's, is made at the tempo it will be heard at. A later request
        replaces one whose beat is still further than the notice; one nearer applies first. A clock
        that is not running, stands still, or is positioned from outside each block (Link) takes it
        at once, as setBpm does. Message thread. */
    void setBpmFromNextBeat (double bpm);
    /** The tempo in force once what was asked with setBpmFromNextBeat applies. Any thread. */
    double getBpmAsked() const noexcept override;
    double getMeanBpmAhead (double fromMs, double lengthMs) const override;
    /** How far ahead a tempo asked from the next beat is announced at least: more than a
        stretcher's output made ahead of its time at every rate. */
    static constexpr double tempoNoticeMs = 150.0;
    void setPositionMs (double ms);
    void setPositionBeats (double beats);

    /** 0..31: the beat of the span, a position within 0.01 beat before a beat counting as it. */
    int getBeatIndex() const;
    double getBeatInSpan() const;
    /** The fraction of the current period of an index's length (0 for 9 and beyond). */
    double getProgress (int index);
    double getPositionMs() const;
    double getPositionUnits() const noexcept { return position.load (relaxed); }
    double getLastDeltaMs() const;
    double getTotalElapsed() const noexcept { return totalElapsed.load (relaxed); }
    double getBeatsElapsed() const noexcept override { return beatsElapsed.load (relaxed); }
    std::int64_t getSampleCount() const noexcept { return sampleCount.load (relaxed); }
    bool isStopped() const noexcept { return stopped.load (relaxed) && ! isRunning(); }
    bool isInternallyDriven() const noexcept { return externallyPositioned.load (relaxed) == 0; }

    /** Message thread: each tells the listeners once of any change flagged since the last call. */
    void notifyTempoIfChanged();
    void notifyPositionIfChanged();
    void notifyRunningStateIfChanged();
    /** Takes the jump flag; true when the position jumped since the last call. Any thread. */
    bool consumeJump() noexcept;

private:
    static constexpr auto relaxed = std::memory_order_relaxed;

    std::atomic<double> bpm { 120.0 }, baseBpm { 120.0 }, sampleRate { 0.0 }, position { 0.0 },
        lastDelta { 0.0 }, totalElapsed { 0.0 }, span { spanUnits }, beatLength { unitsPerBeat },
        msPerSample { 0.0 }, tempoRatio { 1.0 }, spanProgress { 0.0 }, beatsElapsed { 0.0 };
    std::atomic<bool> running { false }, stopped { true };
    std::atomic<std::int64_t> sampleCount { 0 };
    std::atomic<int> externallyPositioned { 0 };
    std::atomic<int> tempoChangedFlag { 0 }, positionChangedFlag { 1 }, jumpedFlag { 0 }, runningChangedFlag { 0 };
    // Asked by the message thread (0: nothing asked); announced by the audio thread, for its beat at
    // announcedAt (units in the span), while the tempo is still announcedFrom.
    std::atomic<double> askedBpm { 0.0 }, announcedBpm { 0.0 }, announcedAt { 0.0 }, announcedFrom { 0.0 };

    /** The period of an index's grid in units: its length, one beat for 9 and out-of-range. */
    double getGridPeriod (int index) const noexcept;
    bool canAnswer() const noexcept;
    void changeTempo (double bpm, bool keepBase);
    /** Audio thread: gives the tempo asked its beat, unless the one announced is nearer than the notice. */
    void announceAskedTempo() noexcept;
    /** Units from a position forward to the announced beat. */
    double unitsToAnnouncedBeat (double from) const noexcept;
    /** Audio thread: the tempo announced, unless another was set since, which drops it. */
    void applyAnnouncedTempo();
    static void raise (std::atomic<int>& flag) noexcept;
    static bool take (std::atomic<int>& flag) noexcept;
};

} // namespace marlowfen_engine
