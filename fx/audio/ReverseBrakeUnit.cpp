/*
 * Records input into the ring while the brake is off and, while it runs, stops recording and
 * renders the ring backwards.
 */
#include "fx/audio/ReverseBrakeUnit.h"

namespace audio
{

void ReverseBrakeUnit::declarePins (PinLayout& pins)
{
    ScratchBrakeUnit::declarePins (pins);
    pins.historyMs = (int) ringMs;
}

void ReverseBrakeUnit::process (ProcessBuffer<float>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;
    if (sampleRate <= 0.0)
        return;
    if (braking && ! requested)
    {
        // A ramp of 0 ms jumps to the start speed, from which the next brake then slows down.
        scratch.setSpeed (startSpeed, 0.0);
        braking = false;
    }
    else if (! braking && requested)
    {
        scratch.setSpeed (0.0, getBrakeTime());
        braking = true;
    }

    if (braking)
    {
        renderFromRing (buffer, ringFilled ? ring.getReadableCount() : 0);
        return;
    }
    ring.write (buffer, buffer.getNumSamples());
    ringFilled = true;
}

void ReverseBrakeUnit::release()
{
    ringFilled = false;
    ScratchBrakeUnit::release();
}

} // namespace audio
