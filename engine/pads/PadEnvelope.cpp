/*
 * Converts an envelope between the relative form, whose attack, decay and release are durations,
 * and the absolute form, where they are positions. toAbsolute lays attack and decay end to end
 * from the start and counts release back from the end; fromAbsolute takes the differences again.
 * The order is repaired in the absolute form only, so a relative envelope is converted, repaired
 * and converted back with the same scales.
 */
#include "engine/pads/PadEnvelope.h"

namespace marlowfen_engine
{

namespace pad_envelope
{
bool inUnitRange (float x)
{
    return x >= 0.0f && x <= 1.0f;
}

/** Moves value to limit when it lies on the wrong side; true when it did. */
bool raiseTo (float& value, float limit)
{
    if (value >= limit)
        return false;

    value = limit;
    return true;
}

bool lowerTo (float& value, float limit)
{
    if (value <= limit)
        return false;

    value = limit;
    return true;
}
} // namespace pad_envelope

PadEnvelope::PadEnvelope (float s, float e, float a, float d, float su, float r) noexcept
    : relative (true), start (s), end (e), attack (a), decay (d), sustain (su), release (r), snapLength (true)
{
}

bool PadEnvelope::operator== (const PadEnvelope& o) const noexcept
{
    return relative == o.relative && start == o.start && end == o.end && attack == o.attack && decay == o.decay
           && sustain == o.sustain && release == o.release;
}

bool PadEnvelope::assignIfDifferent (const PadEnvelope& other) noexcept
{
    // The comparison leaves out snapLength, so a difference in that flag alone copies nothing.
    if (*this == other)
        return false;

    *this = other;
    return true;
}

// With lengthScale 8, start 0.25, end 0.75 and 0.125 each for attack, decay and release become the
// positions 2, 6, 3, 4 and 5.
PadEnvelope PadEnvelope::toAbsolute (float lengthScale, float levelScale) const noexcept
{
    PadEnvelope a (false);
    a.snapLength = true;
    a.start = start * lengthScale;
    a.end = end * lengthScale;
    a.attack = (start + attack) * lengthScale;
    a.decay = a.attack + decay * lengthScale;
    a.sustain = sustain * levelScale;
    a.release = (end - release) * lengthScale;
    return a;
}

// Neither scale may be zero. The argument is a copy, so a repair does not reach the caller's
// envelope, and snapLength keeps its present value.
void PadEnvelope::fromAbsolute (PadEnvelope a, float lengthScale, float levelScale, bool repairFirst) noexcept
{
    if (repairFirst)
        repairAbsolute (a);

    start = a.start / lengthScale;
    end = a.end / lengthScale;
    attack = (a.attack - a.start) / lengthScale;
    decay = (a.decay - a.attack) / lengthScale;
    sustain = a.sustain / levelScale;
    release = (a.end - a.release) / lengthScale;
    relative = true;
}

bool PadEnvelope::isValid() const noexcept
{
    using namespace pad_envelope;

    // Only the order counts here, as positions grow with lengthScale and have no fixed upper
    // limit.
    if (! relative)
        return start <= attack && attack <= decay && decay <= release && release <= end;

    return inUnitRange (start) && inUnitRange (end) && inUnitRange (attack) && inUnitRange (decay)
           && inUnitRange (sustain) && inUnitRange (release);
}

bool PadEnvelope::repairAbsolute (PadEnvelope& a) noexcept
{
    using namespace pad_envelope;
    bool untouched = true;

    // Each correction can undo an earlier one's precondition, so they repeat until none applies; every
    // one moves a value towards the others, and the order bounds them, so this ends.
    for (int pass = 0; pass < 64; ++pass)
    {
        bool corrected = raiseTo (a.attack, a.start);
        // The call stands left of || so that it runs even after an earlier correction.
        corrected = raiseTo (a.decay, a.start) || corrected;
        corrected = lowerTo (a.attack, a.end) || corrected;
        corrected = lowerTo (a.release, a.end) || corrected;
        // With start 0, end 1, attack 0.6, decay 0.7 and release 0.5, decay drops to 0.5, release
        // rises to 0.6 and attack drops to 0.5; the next pass finds nothing to correct.
        corrected = lowerTo (a.decay, a.release) || corrected;
        corrected = raiseTo (a.release, a.attack) || corrected;
        corrected = lowerTo (a.attack, a.decay) || corrected;
        corrected = lowerTo (a.start, a.end) || corrected;

        if (! corrected)
            break;

        untouched = false;
    }

    return untouched;
}

} // namespace marlowfen_engine
