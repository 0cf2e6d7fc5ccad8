#include "ombra/warp/ElastiqueAudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
    // A block that does not stretch leaves nothing to fade from: the next one reads other input.
    const bool fade = std::exchange (fadePending, false);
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
        renderPiece (juce::AudioSourceChannelInfo (info.buffer, info.startSample + done, std::min (piece, info.numSamples - done)), fade && done == 0);
}

void ElastiqueAudioSource::renderPiece (const juce::AudioSourceChannelInfo& output, bool fade)
{
    const int needed = std::min (stretcher.getInputFramesNeeded (output.numSamples), inputBuffer.getNumSamples());
    const juce::AudioSourceChannelInfo input (&inputBuffer.getBuffer(), 0, needed);

    if (needed > 0)
        source->getNextAudioBlock (input);

    stretcher.process (input, output);
    if (fade)
        fadeFromInput (input, output);
}

namespace elastique_audio_source
{

/** The Catmull-Rom curve through four neighbouring samples, t of the way from b to c. */
float catmullRom (float a, float b, float c, float d, float t) noexcept
{
    return b + 0.5f * t * (c - a + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a)));
}

} // namespace elastique_audio_source

void ElastiqueAudioSource::fadeFromInput (const juce::AudioSourceChannelInfo& input, const juce::AudioSourceChannelInfo& output) const noexcept
{
    const double step = stretcher.getAppliedTempo();
    // The input reaches two samples past the last read point; a block that did not stretch has none.
    const int covered = input.numSamples > 2 ? (int) std::floor ((input.numSamples - 3) / step) + 1 : 0;
    const int frames = std::min ({ handOverFadeFrames, output.numSamples, covered });
    const int channels = std::min (input.buffer->getNumChannels(), output.buffer->getNumChannels());

    for (int c = 0; c < channels; ++c)
    {
        const float* in = input.buffer->getReadPointer (c, input.startSample);
        float* out = output.buffer->getWritePointer (c, output.startSample);
        for (int n = 0; n < frames; ++n)
        {
            const double at = n * step;
            const auto i = (int) at;
            const float resampled = elastique_audio_source::catmullRom (in[std::max (i - 1, 0)], in[i], in[i + 1], in[i + 2], (float) (at - i));
            const float stretched = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * (float) n / (float) frames);
            out[n] = resampled + stretched * (out[n] - resampled);
        }
    }
}

} // namespace ombra
