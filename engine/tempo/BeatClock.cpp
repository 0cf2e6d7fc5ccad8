#include "engine/tempo/BeatClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marlowfen_engine
{

namespace master_beat_clock
{
constexpr double epsilon = std::numeric_limits<double>::epsilon();
/** Units within which a grid point counts as being under the clock (a rounding error). */
constexpr double onPoint = 1.0e-7;

bool nearlyZero (double x) noexcept { return std::abs (x) <= 0.01; }
bool equal (double a, double b) noexcept { return std::abs (a - b) <= epsilon; }

/** x modulo m in [0, m). */
double positiveModulo (double x, double m) noexcept
{
    const auto r = std::fmod (x, m);
    return r < 0.0 ? r + m : r;
}

/** The distance forward from `from` to the grid of period p through `origin`, in [0, p), with a
    grid point that is a rounding error away counting as reached. */
double distanceToGrid (double from, double origin, double p) noexcept
{
    const auto d = positiveModulo (origin - from, p);
    return d < onPoint || p - d < onPoint ? 0.0 : d;
}
} // namespace master_beat_clock

using namespace master_beat_clock;

BeatClock::BeatClock() = default;

void BeatClock::raise (std::atomic<int>& flag) noexcept
{
    int expected = 0;
    flag.compare_exchange_strong (expected, 1);
}

bool BeatClock::take (std::atomic<int>& flag) noexcept
{
    int expected = 1;
    return flag.compare_exchange_strong (expected, 0);
}

double BeatClock::getGridPeriod (int index) const noexcept
{
    const auto beats = juce::isPositiveAndBelow (index, 9) ? clocks::BeatClock::getQuantizeLength (index) : 1.0;
    return beats * beatLength.load (relaxed);
}

bool BeatClock::canAnswer() const noexcept
{
    return isRunning() && bpm.load (relaxed) > 0.0 && span.load (relaxed) > 0.0 && tempoRatio.load (relaxed) > 0.0;
}

double BeatClock::getOffsetToPreviousPoint (int index, double lead) const
{
    if (! canAnswer())
        return 0.0;
    const auto c = positiveModulo (position.load (relaxed), span.load (relaxed));
    const auto sinceUnits = distanceToGrid (-c, lead, getGridPeriod (index));   // from the point forward to c
    return -sinceUnits / tempoRatio.load (relaxed);
}

double BeatClock::getTimeToNextPoint (int index, double lead) const
{
    if (! canAnswer())
        return 0.0;
    const auto c = positiveModulo (position.load (relaxed), span.load (relaxed));
    return distanceToGrid (c, -lead, getGridPeriod (index)) / tempoRatio.load (relaxed);
}

double BeatClock::getBpm (bool base) const
{
    return (base ? baseBpm : bpm).load (relaxed);
}

double BeatClock::getQuantizeDurationMs (int index) const
{
    return clocks::BeatClock::getQuantizeDurationMs (index);
}

void BeatClock::setSampleRate (double rate)
{
    const bool valid = rate > 0.0 && std::isfinite (rate);
    sampleRate.store (valid ? rate : 0.0, relaxed);
    msPerSample.store (valid ? 1000.0 / rate : 0.0, relaxed);
}

void BeatClock::advance (int numSamples)
{
    const auto ms = msPerSample.load (relaxed);
    const auto s = span.load (relaxed);
    if (! isRunning() || ms <= 0.0)
    {
        // No beat will come: what was asked applies now.
        applyAnnouncedTempo();
        if (const auto asked = askedBpm.exchange (0.0, relaxed); asked > 0.0)
            changeTempo (asked, false);
        return;
    }

    // The delta is this block's movement: an empty block moved nothing.
    lastDelta.store (0.0, relaxed);
    if (numSamples <= 0)
        return;

    sampleCount.fetch_add (numSamples, relaxed);
    if (s <= 0.0)
        return;   // tempo 0: the music stands still

    announceAskedTempo();
    const auto old = position.load (relaxed);
    auto step = numSamples * ms * tempoRatio.load (relaxed);
    if (const auto toBeat = unitsToAnnouncedBeat (old); toBeat < step)
    {
        // The block runs at the old tempo up to the beat and at the new one after it.
        const auto msToBeat = toBeat / tempoRatio.load (relaxed);
        applyAnnouncedTempo();
        step = toBeat + (numSamples * ms - msToBeat) * tempoRatio.load (relaxed);
    }

    // Counted as the position moves, each beat at the tempo it was played at: taken as the samples
    // played times the tempo now, the count went back by 1.35 beats at a change from 120 to 99.97 BPM
    // 13 beats in, and what counts beats by it (a sequence's record position, the autopilot) with it.
    beatsElapsed.store (beatsElapsed.load (relaxed) + step / unitsPerBeat, relaxed);
    totalElapsed.store (totalElapsed.load (relaxed) + step, relaxed);
    const auto f = positiveModulo (old + step, s);
    if (f == old)
        return;

    position.store (f, relaxed);
    raise (positionChangedFlag);
    if (externallyPositioned.exchange (0, relaxed) == 1)
        return;
    lastDelta.store (f - (old > f ? old - s : old), relaxed);
}

void BeatClock::advanceElapsedOnly (int numSamples)
{
    if (isRunning() && numSamples > 0)
        totalElapsed.store (totalElapsed.load (relaxed) + numSamples * msPerSample.load (relaxed) * tempoRatio.load (relaxed), relaxed);
}

void BeatClock::start (double p)
{
    stopped.store (false, relaxed);
    if (! running.exchange (true, relaxed))
        raise (runningChangedFlag);

    if (p >= 0.0 && std::isfinite (p))
    {
        if (p != position.load (relaxed))
        {
            position.store (p, relaxed);
            raise (positionChangedFlag);
            raise (jumpedFlag);
        }
        raise (tempoChangedFlag);
    }
}

void BeatClock::stop()
{
    if (running.exchange (false, relaxed))
        raise (runningChangedFlag);
    stopped.store (true, relaxed);
}

void BeatClock::reset()
{
    if (position.load (relaxed) != 0.0)
    {
        position.store (0.0, relaxed);
        raise (positionChangedFlag);
        raise (jumpedFlag);
    }
    raise (tempoChangedFlag);
    externallyPositioned.store (0, relaxed);
    if (! isRunning())
    {
        spanProgress.store (0.0, relaxed);
        stopped.store (true, relaxed);
    }
}

void BeatClock::setBpm (double x, bool keepBase)
{
    askedBpm.store (0.0, relaxed);
    announcedBpm.store (0.0, relaxed);
    changeTempo (x, keepBase);
}

void BeatClock::setBpmFromNextBeat (double x)
{
    if (! (x > 0.0) || ! std::isfinite (x) || ! isRunning() || ! isInternallyDriven() || span.load (relaxed) <= 0.0)
    {
        setBpm (x, false);
        return;
    }
    askedBpm.store (x, relaxed);
}

double BeatClock::getBpmAsked() const noexcept
{
    for (const auto* each : { &askedBpm, &announcedBpm })
        if (const auto x = each->load (relaxed); x > 0.0)
            return x;
    return bpm.load (relaxed);
}

void BeatClock::announceAskedTempo() noexcept
{
    auto asked = askedBpm.load (relaxed);
    if (asked <= 0.0)
        return;

    // Sound made for the announced beat may already be on its way: a new request waits for it.
    const auto ratio = tempoRatio.load (relaxed);
    const auto from = position.load (relaxed), notice = tempoNoticeMs * ratio;
    if (announcedBpm.load (relaxed) > 0.0 && unitsToAnnouncedBeat (from) < notice)
        return;

    const auto beat = std::ceil ((from + notice) / unitsPerBeat - onPoint) * unitsPerBeat;
    announcedAt.store (positiveModulo (beat, span.load (relaxed)), relaxed);
    announcedFrom.store (bpm.load (relaxed), relaxed);
    announcedBpm.store (asked, relaxed);
    // A request that came meanwhile is announced at the next block.
    askedBpm.compare_exchange_strong (asked, 0.0, relaxed);
}

double BeatClock::unitsToAnnouncedBeat (double from) const noexcept
{
    if (announcedBpm.load (relaxed) <= 0.0)
        return std::numeric_limits<double>::infinity();

    const auto ahead = positiveModulo (announcedAt.load (relaxed) - from, span.load (relaxed));
    // Further than it was ever announced: the position jumped past the beat, which is overdue.
    return ahead > tempoNoticeMs * tempoRatio.load (relaxed) + unitsPerBeat + onPoint ? 0.0 : ahead;
}

void BeatClock::applyAnnouncedTempo()
{
    const auto announced = announcedBpm.exchange (0.0, relaxed);
    if (announced > 0.0 && bpm.load (relaxed) == announcedFrom.load (relaxed))
        changeTempo (announced, false);
}

double BeatClock::getMeanBpmAhead (double fromMs, double lengthMs) const
{
    const auto now = bpm.load (relaxed), next = announcedBpm.load (relaxed), ratio = tempoRatio.load (relaxed);
    if (next <= 0.0 || ! isRunning() || ratio <= 0.0 || ! (fromMs >= 0.0) || ! (lengthMs >= 0.0))
        return now;

    const auto beatMs = unitsToAnnouncedBeat (position.load (relaxed)) / ratio;
    if (lengthMs == 0.0)
        return beatMs <= fromMs ? next : now;
    const auto before = std::clamp (beatMs - fromMs, 0.0, lengthMs);
    return (now * before + next * (lengthMs - before)) / lengthMs;
}

void BeatClock::changeTempo (double x, bool keepBase)
{
    if (! (x > 0.0) || ! std::isfinite (x))
        x = 0.0;
    if (x == bpm.load (relaxed))
        return;

    // The position is in tempo-independent units, so a tempo change never writes it: the audio
    // thread, which moves the position, takes the new tempo at its next block. Writing it from here
    // would race with advance and could put back a position from before a block.
    bpm.store (x, relaxed);
    if (! keepBase)
        baseBpm.store (x, relaxed);

    if (x == 0.0)
    {
        beatLength.store (0.0, relaxed);
        span.store (0.0, relaxed);
    }
    else
    {
        tempoRatio.store (x / 120.0, relaxed);
        beatLength.store (unitsPerBeat, relaxed);
        span.store (spanUnits, relaxed);
    }

    raise (tempoChangedFlag);
}

void BeatClock::setPositionMs (double x)
{
    if (! std::isfinite (x))
        return;

    lastDelta.store (0.0, relaxed);
    const auto ratio = tempoRatio.load (relaxed);
    const auto moved = x * ratio;
    const auto old = position.load (relaxed);
    if (moved != old)
    {
        position.store (moved, relaxed);
        raise (positionChangedFlag);
        if (externallyPositioned.exchange (1, relaxed) == 1)
            lastDelta.store (moved - old, relaxed);
    }

    if (ratio != 0.0)
    {
        beatsElapsed.store (position.load (relaxed) / unitsPerBeat, relaxed);
        sampleCount.store ((std::int64_t) (position.load (relaxed) / ratio * sampleRate.load (relaxed) / 1000.0), relaxed);
    }
}

void BeatClock::setPositionBeats (double beats)
{
    const auto ratio = tempoRatio.load (relaxed);
    if (ratio > 0.0)
        setPositionMs (beats * beatLength.load (relaxed) / ratio);
}

int BeatClock::getBeatIndex() const
{
    const auto s = span.load (relaxed), length = beatLength.load (relaxed);
    if (s <= 0.0 || length <= 0.0)
        return 0;

    const auto c = positiveModulo (position.load (relaxed), s);
    if (nearlyZero (c))
        return 0;

    const auto m = c / length;
    const auto n = juce::roundToInt (m);
    const auto beats = (int) (s / length);
    // Just before the end of the span the nearest beat is the first one again.
    return (nearlyZero (m - n) ? n : (int) std::floor (m)) % beats;
}

double BeatClock::getBeatInSpan() const
{
    const auto s = span.load (relaxed), length = beatLength.load (relaxed);
    if (s <= 0.0 || length <= 0.0)
        return 0.0;
    const auto c = positiveModulo (position.load (relaxed), s);
    return nearlyZero (c) ? 0.0 : c / length;
}

double BeatClock::getProgress (int index)
{
    const auto s = span.load (relaxed);
    // The fraction of the span is taken from the position itself, never through a quantise
    // duration, which is 0 at tempo 0 and at 1000 BPM or more.
    if (isRunning() && s > 0.0)
        spanProgress.store (positiveModulo (position.load (relaxed), s) / s, relaxed);

    if (! juce::isPositiveAndBelow (index, 9))
        return 0.0;
    return std::fmod (32.0 / clocks::BeatClock::getQuantizeLength (index) * spanProgress.load (relaxed), 1.0);
}

double BeatClock::getPositionMs() const
{
    const auto ratio = tempoRatio.load (relaxed);
    return ratio > 0.0 ? position.load (relaxed) / ratio : 0.0;
}

double BeatClock::getLastDeltaMs() const
{
    const auto ratio = tempoRatio.load (relaxed);
    return ratio != 0.0 ? lastDelta.load (relaxed) / ratio : 0.0;
}

bool BeatClock::syncTo (clocks::BeatClock& other, bool tempoOnly, int index, bool useOtherBase, bool signalJump)
{
    if (! other.isValid())
        return false;
    if (equal (bpm.load (relaxed), baseBpm.load (relaxed)))
        setBpm (other.getBpm (useOtherBase), false);
    if (tempoOnly)
        return false;
    if (! isRunning() && other.isRunning())
        start (0.0);
    if (isRunning() != other.isRunning())
        return false;

    // The other clock's offsets are real milliseconds: converted to this clock's units.
    const auto ratio = tempoRatio.load (relaxed);
    const auto old = position.load (relaxed);
    auto q = old;
    if (index == 7)
        q = -other.getOffsetToPreviousPoint (7, 0.0) * ratio;
    else if (index == 6 || index == 5 || index == 3)
    {
        const auto beats = index == 6 ? 8.0 : index == 5 ? 4.0 : 1.0;
        const auto cycle = index == 6 ? 8 : index == 5 ? 4 : 16;
        const auto length = beats * unitsPerBeat;
        const auto g = (int) std::floor (old / length) % cycle;
        q = g * length - other.getOffsetToPreviousPoint (index, 0.0) * ratio;
    }

    if (q == old)
        return false;
    position.store (q, relaxed);
    raise (positionChangedFlag);
    if (! signalJump)
        return false;
    raise (jumpedFlag);
    return true;
}

void BeatClock::notifyTempoIfChanged()
{
    if (take (tempoChangedFlag))
        notifyTempoChanged();
}

void BeatClock::notifyPositionIfChanged()
{
    if (take (positionChangedFlag))
        notifyPositionChanged();
}

void BeatClock::notifyRunningStateIfChanged()
{
    if (take (runningChangedFlag))
        notifyRunningStateChanged();
}

bool BeatClock::consumeJump() noexcept
{
    return take (jumpedFlag);
}

} // namespace marlowfen_engine
