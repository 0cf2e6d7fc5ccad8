/*
 * Plays a source through an optional resampler and turns start and stop requests into state
 * changes at block boundaries. start and stop only set atomic flags; getNextAudioBlock compares
 * them with stopped, the state reached so far, and renders silence, a plain block, a first block
 * or a last one. The gain is applied after any fade. master is what gets pulled for audio, the
 * resampler if there is one and otherwise the source, while seeks and position queries go to the
 * source itself.
 */
#include "ombra/sources/ReversibleAudioTransportSource.h"

namespace ombra
{

ReversibleAudioTransportSource::ReversibleAudioTransportSource (ReversibleAudioSource* s, double rate)
{
    ++liveInstances;
    setSource (s, rate);
}

ReversibleAudioTransportSource::~ReversibleAudioTransportSource()
{
    // This reaches the source through master, so the source must outlive this object.
    releaseResources();
    --liveInstances;
}

void ReversibleAudioTransportSource::setSource (ReversibleAudioSource* newSource, double newSourceSampleRate)
{
    source = newSource;
    sourceSampleRate = newSourceSampleRate;
    master = source;

    if (source == nullptr)
        return;

    source->setNextReadPosition (0);

    if (sourceSampleRate != 0)
    {
        resampler = std::make_unique<juce::ResamplingAudioSource> (source, false, 2);
        master = resampler.get();
    }
}

void ReversibleAudioTransportSource::prepareToPlay (int blockSize, double rate)
{
    if (resampler != nullptr && sourceSampleRate != 0)
    {
        // The ratio is input samples per output sample, 0.91875 for 44100 Hz played at 48000 Hz,
        // and has to be in place before the resampler prepares the source with it.
        resampler->setResamplingRatio (sourceSampleRate / rate);
        resampler->prepareToPlay (blockSize, rate);
    }
    else if (source != nullptr)
    {
        source->prepareToPlay (blockSize, rate);
    }

    sampleRate = rate;
}

void ReversibleAudioTransportSource::releaseResources()
{
    if (master != nullptr)
        master->releaseResources();
}

double ReversibleAudioTransportSource::outputPerSourceSample() const
{
    // Falls back to 1 until prepared, or when the source rate is 0, so positions are then plain
    // source samples.
    return sampleRate > 0 && sourceSampleRate > 0 ? sampleRate / sourceSampleRate : 1.0;
}

void ReversibleAudioTransportSource::setNextReadPosition (juce::int64 position)
{
    if (source == nullptr)
        return;

    if (sampleRate > 0 && sourceSampleRate > 0)
        position = (juce::int64) ((double) position * sourceSampleRate / sampleRate + 0.5);

    source->setNextReadPosition (position);
}

juce::int64 ReversibleAudioTransportSource::getNextReadPosition() const
{
    return source == nullptr ? 0 : (juce::int64) ((double) source->getNextReadPosition() * outputPerSourceSample() + 0.5);
}

juce::int64 ReversibleAudioTransportSource::getTotalLength() const
{
    return source == nullptr ? 0 : (juce::int64) ((double) source->getTotalLength() * outputPerSourceSample() + 0.5);
}

bool ReversibleAudioTransportSource::isLooping() const
{
    return source != nullptr && source->isLooping();
}

bool ReversibleAudioTransportSource::isReversed() const
{
    // A source's own flag wins; the local copy answers only when there is no source.
    return source != nullptr ? source->isReversed() : reversed.load();
}

void ReversibleAudioTransportSource::setReversed (bool shouldBeReversed)
{
    if (source != nullptr)
        source->setReversed (shouldBeReversed);

    reversed = shouldBeReversed;
}

void ReversibleAudioTransportSource::start (bool fadeIn)
{
    // The fade choice is stored before the playing flag, so an audio block that sees the new
    // request also sees its fade. stop keeps the same order.
    fadeInOnStart = fadeIn;
    playing = true;
}

void ReversibleAudioTransportSource::stop (bool fadeOut)
{
    fadeOutOnStop = fadeOut;
    playing = false;
}

void ReversibleAudioTransportSource::setPositionMs (double ms)
{
    if (sampleRate > 0)
        setNextReadPosition ((juce::int64) (sampleRate * ms / 1000.0 + 0.5));
}

double ReversibleAudioTransportSource::getCurrentPositionMs() const
{
    return sampleRate > 0 ? (double) getNextReadPosition() * 1000.0 / sampleRate : 0.0;
}

void ReversibleAudioTransportSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // Taken once per block, so that a request arriving midway cannot mix two of the cases below;
    // it counts from the next block.
    const bool wantsPlay = playing;

    if (master == nullptr || (stopped && ! wantsPlay))
    {
        info.clearActiveBufferRegion();

        if (! stopped)
        {
            stopped = true;
            sendChangeMessage();
        }

        // A gain changed while stopped applies in full from the first block played, with no ramp
        // from the old value.
        lastGain = gain;
        return;
    }

    if (! stopped && wantsPlay)
    {
        master->getNextAudioBlock (info);
    }
    else if (! stopped)
    {
        renderFadeOut (info);
    }
    else
    {
        master->getNextAudioBlock (info);

        // The fade has to fit in this first block: 256 samples in a block of 512, but only 128 in
        // a block of 128.
        if (fadeInOnStart)
            for (int c = 0; c < info.buffer->getNumChannels(); ++c)
                info.buffer->applyGainRamp (c, info.startSample, std::min (fadeLength, info.numSamples), 0.0f, 1.0f);
    }

    // The two flags are equal exactly when the state lags behind the request: both true on the
    // first block, both false on the last.
    if (stopped == wantsPlay)
    {
        stopped = ! wantsPlay;
        sendChangeMessage();
    }

    applyGain (info);
}

void ReversibleAudioTransportSource::renderFadeOut (const juce::AudioSourceChannelInfo& info)
{
    // Cleared first, so that whatever follows the fade is silent: a block of 512 holds 256 fading
    // samples and 256 zeros.
    info.clearActiveBufferRegion();

    if (! fadeOutOnStop)
        return;

    // The fade renders ahead of where the stop was asked; a later start resumes from there.
    const auto stoppedAt = source->getNextReadPosition();
    const int fade = std::min (fadeLength, info.numSamples);
    master->getNextAudioBlock ({ info.buffer, info.startSample, fade });
    source->setNextReadPosition (stoppedAt);

    for (int c = 0; c < info.buffer->getNumChannels(); ++c)
        info.buffer->applyGainRamp (c, info.startSample, fade, 1.0f, 0.0f);
}

void ReversibleAudioTransportSource::applyGain (const juce::AudioSourceChannelInfo& info)
{
    const float target = gain;

    // A steady gain of 1 needs no work. Going from 1 to 0.5 ramps across one block, and later
    // blocks are scaled by a flat 0.5.
    if (target != lastGain || target != 1.0f)
    {
        if (! info.buffer->hasBeenCleared())
        {
            for (int c = 0; c < info.buffer->getNumChannels(); ++c)
            {
                if (target != lastGain)
                    info.buffer->applyGainRamp (c, info.startSample, info.numSamples, lastGain, target);
                else if (target == 0.0f)
                    info.buffer->clear (c, info.startSample, info.numSamples);
                else
                    info.buffer->applyGain (c, info.startSample, info.numSamples, target);
            }
        }
    }

    lastGain = target;
}

} // namespace ombra
