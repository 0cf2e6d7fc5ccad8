#include "ombra/warp/ElastiqueAudioSource.h"

namespace ombra
{

ElastiqueAudioSource::ElastiqueAudioSource()
{
    stretcher.setTempo (tempo);
    stretcher.setPitch (pitch);
}

ElastiqueAudioSource::ElastiqueAudioSource (juce::AudioSource* input, bool owns) : ElastiqueAudioSource()
{
    source = input;
    ownsSource = owns;
}

ElastiqueAudioSource::~ElastiqueAudioSource()
{
    if (ownsSource)
        delete source;
}

void ElastiqueAudioSource::setSource (juce::AudioSource* newSource, bool owns)
{
    const bool changed = newSource != source;

    if (ownsSource && source != nullptr && changed)
        delete source;

    source = newSource;
    ownsSource = owns;

    if (changed)
        stretcher.reset();
}

void ElastiqueAudioSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    stretcher.prepare (sampleRate, samplesPerBlockExpected);
    const int frames = stretcher.getMaxInputFrames();

    if (frames != inputBuffer.getNumSamples() || inputBuffer.getNumChannels() != 2)
        inputBuffer.setSize (2, frames);

    if (source != nullptr)
        source->prepareToPlay (frames, sampleRate);

    prepared = true;
}

void ElastiqueAudioSource::releaseResources()
{
    prepared = false;

    if (source != nullptr)
        source->releaseResources();
}

void ElastiqueAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // Without the stretcher's lock, prepare may be replacing its instance and parameters.
    if (! prepared || source == nullptr || ! stretcher.holdsLock())
    {
        info.clearActiveBufferRegion();
        return;
    }

    stretcher.setTempo (tempo);
    stretcher.setPitch (pitch);

    // The kit writes at most a prepared block at a time; longer blocks go in pieces.
    const int piece = std::max (stretcher.getMaxOutputFrames(), 1);
    for (int done = 0; done < info.numSamples; done += piece)
        renderPiece (juce::AudioSourceChannelInfo (info.buffer, info.startSample + done, std::min (piece, info.numSamples - done)));
}

void ElastiqueAudioSource::renderPiece (const juce::AudioSourceChannelInfo& output)
{
    const int needed = std::min (stretcher.getInputFramesNeeded (output.numSamples), inputBuffer.getNumSamples());
    const juce::AudioSourceChannelInfo input (&inputBuffer.getBuffer(), 0, needed);

    if (needed > 0)
        source->getNextAudioBlock (input);

    stretcher.process (input, output);
}

} // namespace ombra
