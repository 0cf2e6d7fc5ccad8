/*
 * Starts and ends the brake when the request changes, and while braking records the input and
 * replays it through the ring; otherwise the buffer passes untouched.
 */
#include "fx/audio/BrakeUnit.h"

namespace audio
{

void BrakeUnit::process (ProcessBuffer<float>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;
    if (sampleRate <= 0.0)
        return;
    if (! braking && requested)
    {
        scratch.setSpeed (0.0, getBrakeTime());
        braking = true;
    }
    else if (braking && ! requested)
    {
        scratch.setSpeed (1.0, 0.0);
        braking = false;
        ring.clearPositions();
        recordedCount = 0;
    }
    if (! braking)
        return;

    const auto n = buffer.getNumSamples();
    // Recording stops at capacity, so samples still to be played are not overwritten: with 100
    // places left, a block of 256 adds 100.
    if (recordedCount < ring.getCapacity())
    {
        const auto recorded = juce::jmin (n, ring.getCapacity() - recordedCount);
        ring.write (buffer, recorded);
        recordedCount += recorded;
    }
    renderFromRing (buffer, ring.getReadableCount());
}

void BrakeUnit::release()
{
    recordedCount = 0;
    ScratchBrakeUnit::release();
}

} // namespace audio
