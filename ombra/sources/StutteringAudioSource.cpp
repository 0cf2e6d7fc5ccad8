/*
 * Passes blocks through from the source below or, while stuttering, loops a segment read from it
 * beforehand. The control methods leave requests in atomic flags for the next block:
 * restartSegment rewinds the loop, and recapture refills the segment once a stutter is on.
 * Replacing the source or resizing the segment takes segmentLock, which getNextAudioBlock only
 * tries, so the audio thread does not wait for it.
 */
#include "ombra/sources/StutteringAudioSource.h"

namespace ombra
{

StutteringAudioSource::StutteringAudioSource (ReversibleAudioSource* s, bool owns) : source (s), ownsSource (owns)
{
    ++liveInstances;
}

StutteringAudioSource::~StutteringAudioSource()
{
    deleteOwnedSource();
    --liveInstances;
}

void StutteringAudioSource::deleteOwnedSource()
{
    if (ownsSource)
        delete source;
}

void StutteringAudioSource::setSource (ReversibleAudioSource* newSource, bool ownsNewSource)
{
    // Prepared before the lock is taken, so that the old source can go on playing meanwhile.
    if (prepared && newSource != nullptr)
        newSource->prepareToPlay (blockSize, sampleRate);

    {
        const juce::SpinLock::ScopedLockType sl (segmentLock);

        if (newSource != source)
            deleteOwnedSource();

        source = newSource;
        ownsSource = ownsNewSource;
        captureStart = 0;
    }

    recapture = true;
    restartSegment = true;
}

void StutteringAudioSource::prepareToPlay (int newBlockSize, double rate)
{
    if (source != nullptr)
        source->prepareToPlay (newBlockSize, rate);

    {
        const juce::SpinLock::ScopedLockType sl (segmentLock);
        blockSize = newBlockSize;
        // Keeps the length in time across a rate change, so it must come before sampleRate is
        // overwritten: 3087 samples at 44100 Hz become 3360 at 48000 Hz.
        stutterLength = (int) ((double) stutterLength * rate / sampleRate);
        segment.setSize (2, stutterLength, true, true);
        sampleRate = rate;
    }

    recapture = true;
    restartSegment = true;
    prepared = true;
}

void StutteringAudioSource::releaseResources()
{
    if (source != nullptr)
        source->releaseResources();

    prepared = false;
}

void StutteringAudioSource::setNextReadPosition (juce::int64 position)
{
    if (source == nullptr)
        return;

    source->setNextReadPosition (position);
    captureStart = position;
    // No restart is asked for: a seek during a stutter refills the segment from the new position
    // while the loop carries on from its readOffset.
    recapture = true;
}

juce::int64 StutteringAudioSource::getNextReadPosition() const
{
    if (source == nullptr)
        return 0;

    return stuttering ? captureStart.load() : source->getNextReadPosition();
}

juce::int64 StutteringAudioSource::getTotalLength() const
{
    return source != nullptr ? source->getTotalLength() : 0;
}

bool StutteringAudioSource::isLooping() const
{
    return stuttering || (source != nullptr && source->isLooping());
}

bool StutteringAudioSource::isReversed() const
{
    return source != nullptr && source->isReversed();
}

void StutteringAudioSource::setReversed (bool shouldBeReversed)
{
    if (source != nullptr)
        source->setReversed (shouldBeReversed);
}

void StutteringAudioSource::setStutterLength (int samples)
{
    samples = std::max (0, samples);

    {
        const juce::SpinLock::ScopedLockType sl (segmentLock);
        stutterLength = samples;

        if (segment.getNumSamples() != samples || segment.getNumChannels() != 2)
            segment.setSize (2, samples, false, false, true);
    }

    recapture = true;
    restartSegment = true;
}

void StutteringAudioSource::setStutterLengthMs (double ms)
{
    setStutterLength (juce::roundToInt (ms * sampleRate / 1000.0));
}

void StutteringAudioSource::resetStutterLength()
{
    setStutterLength (juce::roundToInt (sampleRate * defaultLengthSeconds));
}

double StutteringAudioSource::getStutterLengthMs() const
{
    return stutterLength * 1000.0 / sampleRate;
}

bool StutteringAudioSource::startStutter()
{
    stuttering = true;
    recapture = true;
    // As stuttering is already set, this answers captureStart, the last position set, and not how
    // far the source has played since. If the segment was captured at that same place, the loop
    // goes on from its old readOffset instead of rewinding.
    const auto p = getNextReadPosition();
    captureStart = p;
    const bool restart = p != capturedAt;
    restartSegment = restart;
    return restart;
}

void StutteringAudioSource::fadeSegmentEdges()
{
    auto& buffer = segment.getBuffer();
    const int length = stutterLength;
    // The default 3087 samples give a fade of 154 at each end; a segment under 20 samples gives 0
    // and stays as it is.
    const int fade = std::min (256, length / 20);

    if (fade <= 0 || buffer.hasBeenCleared())
        return;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* samples = buffer.getWritePointer (c);

        for (int k = 0; k < fade; ++k)
        {
            // The first sample becomes 0 and the last is scaled by 1 / fade, so the joint between
            // repeats is close to silence.
            const float gain = (float) k / (float) fade;
            samples[k] *= gain;
            samples[length - fade + k] *= 1.0f - gain;
        }
    }
}

void StutteringAudioSource::capture()
{
    capturedAt = captureStart.load();
    // Needed if another thread stops the stutter during the capture: the source then returns here
    // and plays on from where it was.
    const auto resumeAt = source->getNextReadPosition();
    source->setNextReadPosition (capturedAt);

    if (stutterLength > 0)
        source->getNextAudioBlock ({ &segment.getBuffer(), 0, stutterLength });

    fadeSegmentEdges();

    // While stuttering the source waits at the capture, so that play resumes from there.
    source->setNextReadPosition (stuttering ? capturedAt.load() : resumeAt);

    recapture = false;
}

void StutteringAudioSource::playSegment (const juce::AudioSourceChannelInfo& info)
{
    const auto& buffer = segment.getBuffer();
    const int length = stutterLength;
    const int segmentChannels = std::min (2, buffer.getNumChannels());

    if (length <= 0)
    {
        info.clearActiveBufferRegion();
        return;
    }

    for (int done = 0; done < info.numSamples;)
    {
        // The remainder wraps the loop and brings an offset left from a longer segment back into
        // range. With length 3087 and readOffset 2800, a 512-sample block takes 287 samples from
        // the end, then 225 from the start.
        const int offset = readOffset % length;
        const int piece = std::min (info.numSamples - done, length - offset);

        for (int c = 0; c < info.buffer->getNumChannels(); ++c)
        {
            if (c < segmentChannels && ! buffer.hasBeenCleared())
                info.buffer->copyFrom (c, info.startSample + done, buffer, c, offset, piece);
            else
                info.buffer->clear (c, info.startSample + done, piece);
        }

        readOffset = offset + piece;
        done += piece;
    }
}

void StutteringAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // When the lock is held elsewhere the block is silent, the source does not advance and the
    // pending flags wait for the next block.
    const juce::SpinLock::ScopedTryLockType sl (segmentLock);

    if (source == nullptr || ! sl.isLocked())
    {
        info.clearActiveBufferRegion();
        return;
    }

    if (restartSegment.exchange (false))
        readOffset = 0;

    if (! stuttering)
    {
        source->getNextAudioBlock (info);
        return;
    }

    // Every start of a stutter asks for a capture, so one made while not stuttering would never be
    // heard; capturing only here also keeps the seeks it makes away from the stages below during play.
    if (recapture)
        capture();

    playSegment (info);
}

} // namespace ombra
