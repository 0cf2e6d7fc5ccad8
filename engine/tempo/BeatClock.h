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
    /** Negative or NaN tempi count as 0, which stands the music still. */
    void setBpm (double bpm, bool keepBase = false);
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

    /** The period of an index's grid in units: its length, one beat for 9 and out-of-range. */
    double getGridPeriod (int index) const noexcept;
    bool canAnswer() const noexcept;
    static void raise (std::atomic<int>& flag) noexcept;
    static bool take (std::atomic<int>& flag) noexcept;
};

} // namespace marlowfen_engine
