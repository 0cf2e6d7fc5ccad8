/*
 * Edits a relative envelope in place: the setters store a value that is in range and then run
 * normalise, which repairs the order through the absolute form and stretches a region that is too
 * short. With snapping on, setStart and setEnd first try the move on a copy that snapLength
 * adjusts. snapLength measures the old length from the member envelope, so that must not be
 * overwritten before the call.
 */
#include "engine/pads/PadRegion.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace marlowfen_engine
{

namespace pad_region
{
// Halving stops here whatever the lengths, so that a degenerate region cannot halve for ever.
constexpr float smallestSnap = 1.0e-6f;

bool endTooFar (const PadEnvelope& candidate, float h)
{
    return candidate.start + h > 1.0f;
}

bool longerThanCandidateOrTooFar (const PadEnvelope& candidate, float h)
{
    return 0.75f * h > candidate.getLength() || endTooFar (candidate, h);
}
} // namespace pad_region

void PadRegion::setMinimumLength (float length) noexcept
{
    // The envelope is not touched here; a region that is now too short is stretched by the next
    // normalise.
    minimumLength = std::clamp (length, 0.0f, 1.0f);
}

bool PadRegion::setUnitValue (float& field, float x)
{
    // A value out of range, or NaN, is dropped rather than clamped, and the field keeps its old
    // value.
    if (x >= 0.0f && x <= 1.0f)
        field = x;

    return normalise (true);
}

bool PadRegion::setAttack (float x)
{
    return setUnitValue (envelope.attack, x);
}

bool PadRegion::setDecay (float x)
{
    return setUnitValue (envelope.decay, x);
}

bool PadRegion::setSustain (float x)
{
    return setUnitValue (envelope.sustain, x);
}

bool PadRegion::setRelease (float x)
{
    return setUnitValue (envelope.release, x);
}

void PadRegion::reset() noexcept
{
    const bool snap = envelope.snapLength;
    envelope = PadEnvelope();
    envelope.snapLength = snap;
}

bool PadRegion::normalise (bool reconvert)
{
    // Attack 0.75 set on the default envelope puts the decay's end at 1.25; the repair lowers it
    // to 1, so decay becomes 0.25.
    auto absolute = envelope.toAbsolute (1.0f);
    const bool untouched = PadEnvelope::repairAbsolute (absolute);

    if (! untouched && reconvert)
        envelope.fromAbsolute (absolute, 1.0f, 1.0f, false);

    if (envelope.getLength() < minimumLength - FLT_EPSILON)
    {
        envelope.end = envelope.start + minimumLength;

        // A region stretched past the clip's end is moved back: start 0.995 with minimum 0.01
        // becomes 0.99 to 1.
        if (envelope.end > 1.0f)
        {
            envelope.end = 1.0f;
            envelope.start = 1.0f - minimumLength;
        }

        return false;
    }

    return untouched;
}

bool PadRegion::setEnd (float x)
{
    if (! (x >= 0.0f && x <= 1.0f))
        return normalise (true);

    bool adjusted = false;

    if (x < envelope.start)
    {
        x = envelope.start + minimumLength;
        adjusted = true;
    }

    if (envelope.snapLength)
    {
        auto candidate = envelope;
        candidate.end = x;

        if (snapLength (candidate, true))
        {
            envelope = candidate;
            adjusted = true;
        }
    }
    else
    {
        envelope.end = x;
    }

    // Called on its own line because && would skip it after an adjustment.
    const bool untouched = normalise (true);
    return ! adjusted && untouched;
}

bool PadRegion::setStart (float x)
{
    if (! (x >= 0.0f && x <= 1.0f))
        return normalise (true);

    bool adjusted = false;

    if (x > envelope.end)
    {
        x = envelope.end - minimumLength;
        adjusted = true;
    }

    if (envelope.snapLength && x != envelope.start)
    {
        auto candidate = envelope;
        candidate.start = x;
        // The result is not needed: a moved start must be kept even when the length, and so the
        // scale, stays the same.
        snapLength (candidate, false);

        if (candidate != envelope)
        {
            envelope = candidate;
            adjusted = true;
        }
    }
    else
    {
        envelope.start = x;
    }

    const bool untouched = normalise (true);
    return ! adjusted && untouched;
}

float PadRegion::halveWhile (float h, bool (*tooLong) (const PadEnvelope&, float), const PadEnvelope& candidate) const
{
    // The last halving can land below the minimum, 0.015625 to 0.0078125 for a minimum of 0.01, so
    // snapLength raises the result again.
    while (h > std::max (minimumLength, pad_region::smallestSnap) && tooLong (candidate, h))
        h *= 0.5f;

    return h;
}

bool PadRegion::snapLength (PadEnvelope& candidate, bool fromEnd)
{
    if (! envelope.snapLength)
        return false;

    const float length = envelope.getLength();

    // A region of no (or negative) length has no snapped length to keep.
    if (! (length > 0.0f))
    {
        candidate.attack = candidate.decay = candidate.release = 0.0f;
        return false;
    }

    float f = 1.0f;

    // The switch lies midway between neighbouring fractions: length 0.4 gives 1/2, as 0.375 is not
    // above it, while 0.35 gives 1/4.
    while (0.75f * f > length)
        f *= 0.5f;

    const float fMax = std::max (minimumLength, f);
    // A moved end picks a new fraction, starting from the whole clip; a moved start keeps the old
    // one and halves it only until the region fits. From 0.25 to 0.75, a start at 0.6 gives length
    // 0.25.
    const float h = fromEnd ? halveWhile (1.0f, pad_region::longerThanCandidateOrTooFar, candidate)
                            : halveWhile (fMax, pad_region::endTooFar, candidate);
    const float g = std::max (minimumLength, h);

    candidate.end = candidate.start + g;

    if (candidate.end > 1.0f)
    {
        candidate.end = 1.0f;
        candidate.start = 1.0f - g;
    }

    if (std::abs (fMax - g) <= FLT_EPSILON)
        return false;

    if (fMax == 0.0f)
    {
        reset();
        return true;
    }

    // Relates the new snapped length to the old one, so going from 1 to 1/2 halves the three
    // durations; sustain is a level and stays.
    const float scale = g / fMax;
    candidate.attack *= scale;
    candidate.decay *= scale;
    candidate.release *= scale;
    return true;
}

} // namespace marlowfen_engine
