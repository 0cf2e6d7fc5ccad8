#pragma once

#include "engine/tempo/clocks/BeatClockListener.h"
#include "ombra/QuantizeClock.h"

#include <juce_core/juce_core.h>

namespace clocks
{

/** The musical time base: tempo, running state and where the music stands in a cycle of 32
    beats, with the quantise questions every quantised feature asks. Quantise indices 0..8 are
    1/8, 1/4, 1/2, 1, 2, 4, 8, 16 and 32 beats; 9 means no quantisation.

    Listeners are added, removed and told on the message thread. */
class BeatClock : public ombra::QuantizeClock
{
public:
    static constexpr int numQuantizeIndices = 10;
    static constexpr int noQuantize = 9;

    ~BeatClock() override = default;

    /** The length of a quantise index in beats; 0 for 9, one beat for anything out of range. */
    static double getQuantizeLength (int index) noexcept;
    /** The first index whose length is within 0.001 beat of the argument; 9 when none is. */
    static int quantizeIndex (double lengthInBeats) noexcept;

    /** 0 when not running; else the nearer of the previous and next points (the next on a tie). */
    virtual double getOffsetToNearestPoint (int index, double lead) const;
    double getBpm (bool base = false) const override = 0;
    virtual bool isValid() const { return true; }
    virtual bool syncTo (BeatClock& other, bool tempoOnly, int index, bool useOtherBase, bool signalJump);
    /** Real milliseconds of an index's length at the current tempo; 0 unless 0 < bpm < 1000. */
    virtual double getQuantizeDurationMs (int index) const;
    /** Beats counted since the clock last started; 0 for a clock that does not count. Any thread. */
    virtual double getBeatsElapsed() const noexcept { return 0.0; }
    /** The mean tempo over the real milliseconds from fromMs to fromMs + lengthMs ahead of the
        clock's position: where a change of tempo is announced ahead, what a sound made now but
        heard that much later is to be made at. Without an announced change, the tempo. The thread
        advancing the clock. */
    virtual double getMeanBpmAhead (double fromMs, double lengthMs) const;
    /** The tempo in force once a change asked and not yet applied does; without one, the tempo. Any thread. */
    virtual double getBpmAsked() const { return getBpm(); }

    void addListener (BeatClockListener* listener);
    void removeListener (BeatClockListener* listener);

protected:
    void notifyPositionChanged();
    void notifyTempoChanged();
    void notifyRunningStateChanged();

private:
    juce::Array<BeatClockListener*> listeners;
};

} // namespace clocks
