/*
 * Holds the parts of the clock that rest on its tempo and its point queries: the table of quantize
 * lengths, the choice of the nearest point, and the calls to listeners.
 */
#include "engine/tempo/clocks/BeatClock.h"

#include <juce_events/juce_events.h>

#include <cmath>

namespace clocks
{

namespace beat_clock
{
constexpr double lengths[] = { 0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 0.0 };
} // namespace beat_clock

// An index outside the range counts as one beat.
double BeatClock::getQuantizeLength (int index) noexcept
{
    return juce::isPositiveAndBelow (index, numQuantizeIndices) ? beat_clock::lengths[index] : 1.0;
}

// The tolerance of 0.001 beats absorbs rounding in computed lengths.
int BeatClock::quantizeIndex (double lengthInBeats) noexcept
{
    for (int i = 0; i < numQuantizeIndices; ++i)
        if (std::abs (beat_clock::lengths[i] - lengthInBeats) <= 0.001)
            return i;
    return noQuantize;
}

double BeatClock::getOffsetToNearestPoint (int index, double lead) const
{
    if (! isRunning())
        return 0.0;
    const auto previous = getOffsetToPreviousPoint (index, lead);
    const auto next = getTimeToNextPoint (index, lead);
    // Compares distances without their sign but returns the signed offset; at equal distance the
    // next point wins.
    return std::abs (previous) < std::abs (next) ? previous : next;
}

// Refuses every request, whatever the arguments.
bool BeatClock::syncTo (BeatClock&, bool, int, bool, bool)
{
    return false;
}

// Takes the current tempo as constant, so the span asked for makes no difference.
double BeatClock::getMeanBpmAhead (double, double) const
{
    return getBpm (false);
}

double BeatClock::getQuantizeDurationMs (int index) const
{
    const auto bpm = getBpm (false);
    // Written as a negation so that a NaN tempo also gives 0, as do tempi of 1000 BPM and above.
    if (! (bpm > 0.0 && bpm < 1000.0))
        return 0.0;
    // At 120 BPM index 5, four beats, gives 2000 ms. Index 9 falls back to one beat instead of the
    // table's 0.
    const auto beats = juce::isPositiveAndBelow (index, 9) ? beat_clock::lengths[index] : 1.0;
    return 60000.0 / bpm * beats;
}

void BeatClock::addListener (BeatClockListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.addIfNotAlreadyThere (listener);
}

void BeatClock::removeListener (BeatClockListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.removeFirstMatchingValue (listener);
}

void BeatClock::notifyPositionChanged()
{
    // The size is read again on each pass, so a listener that removes itself during its call does
    // not lead the loop past the end.
    for (int i = 0; i < listeners.size(); ++i)
        listeners.getUnchecked (i)->beatClockPositionChanged (this);
}

void BeatClock::notifyTempoChanged()
{
    for (int i = 0; i < listeners.size(); ++i)
        listeners.getUnchecked (i)->beatClockTempoChanged (this);
}

void BeatClock::notifyRunningStateChanged()
{
    for (int i = 0; i < listeners.size(); ++i)
        listeners.getUnchecked (i)->beatClockRunningStateChanged (this);
}

} // namespace clocks
