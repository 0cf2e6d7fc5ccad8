#include "ombra/warp/ScratchAudioSource.h"

namespace ombra
{

ScratchAudioSource::ScratchAudioSource() = default;

ScratchAudioSource::ScratchAudioSource (juce::AudioSource* source, bool owns) : mainSource (source), ownsMain (owns)
{
    method.setSource (source, true);
}

ScratchAudioSource::~ScratchAudioSource()
{
    method.setSource (nullptr, false);
    replace (mainSource, ownsMain, nullptr, false);
    replace (alternativeSource, ownsAlternative, nullptr, false);
}

void ScratchAudioSource::replace (juce::AudioSource*& current, bool& owned, juce::AudioSource* source, bool owns)
{
    if (owned && current != nullptr && current != source)
        delete current;

    current = source;
    owned = owns;
}

void ScratchAudioSource::setSource (juce::AudioSource* source, bool owns)
{
    replace (mainSource, ownsMain, source, owns);
    method.setSource (source, true);
}

void ScratchAudioSource::setAlternativeSource (juce::AudioSource* source, bool owns)
{
    if (method.getSource() == alternativeSource && source != alternativeSource)
        method.setSource (nullptr, false);

    replace (alternativeSource, ownsAlternative, source, owns);
}

void ScratchAudioSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    method.setSampleRate ((int) sampleRate);
    method.reset();

    if ((int) buffer.size() < 4 * samplesPerBlockExpected)
        buffer.assign ((size_t) (4 * samplesPerBlockExpected), 0.0f);

    for (auto* source : { alternativeSource, mainSource })
        if (source != nullptr)
            source->prepareToPlay ((int) buffer.size(), sampleRate);
}

void ScratchAudioSource::releaseResources()
{
    if (mainSource != nullptr)
        mainSource->releaseResources();
}

void ScratchAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    method.setSource (alternativeInUse ? alternativeSource : mainSource, false);

    if (info.numSamples <= 0)
        return;

    // The interleaved buffer holds half its size in frames; a longer block goes in pieces.
    const int piece = (int) buffer.size() / 2;
    if (! method.hasSource() || piece == 0)
    {
        info.clearActiveBufferRegion();
        return;
    }

    for (int done = 0; done < info.numSamples; done += piece)
    {
        const int frames = std::min (piece, info.numSamples - done);
        method.process (buffer.data(), frames);

        for (int c = 0; c < std::min (2, info.buffer->getNumChannels()); ++c)
        {
            float* to = info.buffer->getWritePointer (c, info.startSample + done);
            for (int i = 0; i < frames; ++i)
                to[i] = buffer[(size_t) (2 * i + c)];
        }
    }

    for (int c = 2; c < info.buffer->getNumChannels(); ++c)
        info.buffer->clear (c, info.startSample, info.numSamples);
}

} // namespace ombra
