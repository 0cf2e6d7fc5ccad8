/*
 * Drives the master clock from two sides. The processor's block callback advances it by the
 * block's length and the session's calls start, stop or place it, while a 33 ms timer asks it to
 * report its changes and compares its progress with the last one seen.
 */
#include "engine/tempo/SessionBeatDevice.h"

#include <cmath>
#include <limits>

namespace marlowfen_engine
{

SessionBeatDevice::SessionBeatDevice (std::function<void()> onProgressChanged)
    : OmbraAudioProcessor ("SessionBeatDevice", 0, 0), progressChanged (std::move (onProgressChanged))
{
    // Gives the clock a rate to count with until prepareToPlay() brings the device's own.
    clock.setSampleRate (44100.0);
    startTimer (33);
}

SessionBeatDevice::~SessionBeatDevice()
{
    // The callback uses the clock and progressChanged, so it has to end before they are destroyed.
    stopTimer();
}

void SessionBeatDevice::prepareToPlay (double sampleRate, int)
{
    clock.setSampleRate (sampleRate);
}

void SessionBeatDevice::releaseResources()
{
    clock.stop();
}

void SessionBeatDevice::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    clock.advance (buffer.getNumSamples());
}

void SessionBeatDevice::startClock()
{
    if (! clock.isRunning())
        clock.start();
}

void SessionBeatDevice::stopClock (bool reset)
{
    // A clock that already stands is not reset, even when reset is true; resetClock() likewise
    // acts on a running clock only.
    if (! clock.isRunning())
        return;
    clock.stop();
    if (reset)
        clock.reset();
}

void SessionBeatDevice::resetClock()
{
    if (clock.isRunning())
        clock.reset();
}

void SessionBeatDevice::setTempoAndBeat (double bpm, double beats)
{
    clock.setBpm (bpm, false);
    clock.setPositionBeats (beats);
}

void SessionBeatDevice::advanceElapsedOnly (const juce::AudioBuffer<float>& buffer)
{
    clock.advanceElapsedOnly (buffer.getNumSamples());
}

void SessionBeatDevice::timerCallback()
{
    clock.notifyRunningStateIfChanged();
    clock.notifyTempoIfChanged();
    clock.notifyPositionIfChanged();
    const auto progress = clock.getProgress (5);
    // While the progress stands still, progressChanged is not called.
    if (std::abs (progress - lastProgress) > std::numeric_limits<double>::epsilon())
    {
        lastProgress = progress;
        if (progressChanged)
            progressChanged();
    }
}

} // namespace marlowfen_engine
