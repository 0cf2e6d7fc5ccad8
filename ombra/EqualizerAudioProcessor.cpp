/*
 * Runs each block through one IIR filter per band and channel, either in place or on per-band
 * copies that are summed back. A processBlock loads the preset pointer once and follows that
 * preset for the whole block, and a null preset leaves the audio untouched. The parallel path and
 * the kill stage both split the block, filter and ramp each band, add it back and then clear the
 * preset's kill flag. That flag lives in the preset, so clearing it hides the change from any
 * other stage that follows the same preset.
 */
#include "ombra/EqualizerAudioProcessor.h"

#include "ombra/GainRamp.h"

namespace ombra
{

BandFilterBank::BandFilterBank (int channels, int bands, EQAudioProcessorPreset* preset)
    : OmbraAudioProcessor ("Equalizer", channels, channels),
      numChannels (channels), numBands (bands), current (preset),
      filters ((size_t) (channels * bands)), bandBuffers ((size_t) bands)
{
}

void BandFilterBank::releaseResources()
{
    for (auto& band : bandBuffers)
        band.setSize (0, 0);
}

void BandFilterBank::resetBands (int blockSize)
{
    for (auto& f : filters)
        f.reset();
    for (auto& band : bandBuffers)
        band.setSize (numChannels, juce::jmax (1, blockSize));
}

void BandFilterBank::splitIntoBands (juce::AudioBuffer<float>& buffer)
{
    const auto n = buffer.getNumSamples();
    for (auto& band : bandBuffers)
    {
        band.setSize (numChannels, n, false, false, true);
        for (int c = 0; c < juce::jmin (numChannels, buffer.getNumChannels()); ++c)
            band.getBuffer().copyFrom (c, 0, buffer, c, 0, n);
    }
    // The filtered bands are added back into this buffer, so the dry input has to go first or it
    // would sound on top of their sum.
    buffer.clear();
}

// Each band mixes at 1/3 until setBandGain is called, so three bands whose filters still pass
// everything add up to the input level.
EqualizerAudioProcessor::EqualizerAudioProcessor (int channels, int bands, EQAudioProcessorPreset* preset)
    : BandFilterBank (channels, bands, preset),
      currentGain ((size_t) bands, 1.0f / 3.0f), previousGain ((size_t) bands, 1.0f / 3.0f),
      gainChanged ((size_t) bands, 0)
{
}

// The band must be below numBands, as it indexes the filters directly. Designing keeps the filter
// state, so a sounding band carries on from its history.
void EqualizerAudioProcessor::updateBand (const IIRFilterDesc& desc, float gain, int band)
{
    for (int c = 0; c < numChannels; ++c)
        filter (band, c).design (desc);
    setBandGain (gain, band);
}

void EqualizerAudioProcessor::setBandGain (float gain, int band)
{
    if (! juce::isPositiveAndBelow (band, numBands))
        return;
    // The old gain is kept as the start of the next parallel ramp: going from 1/3 to 0.5 makes
    // that block ramp from 1/3 to 0.5.
    previousGain[(size_t) band] = currentGain[(size_t) band];
    currentGain[(size_t) band] = gain;
    gainChanged[(size_t) band] = 1;
}

void EqualizerAudioProcessor::rebuildFilters()
{
    for (auto& f : filters)
        f.reset();
}

void EqualizerAudioProcessor::prepareToPlay (double, int blockSize)
{
    resetBands (blockSize);
}

void EqualizerAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    auto* preset = current.load();
    if (preset == nullptr)
        return;

    if (preset->isParallel())
    {
        processParallel (buffer, *preset);
        return;
    }

    // Each band filters the output of the band before it, and the mix gains play no part.
    for (int c = 0; c < juce::jmin (numChannels, buffer.getNumChannels()); ++c)
        for (int b = 0; b < numBands; ++b)
            filter (b, c).process (buffer.getWritePointer (c), buffer.getNumSamples());
}

void EqualizerAudioProcessor::processParallel (juce::AudioBuffer<float>& buffer, EQAudioProcessorPreset& preset)
{
    const auto n = buffer.getNumSamples();
    const auto channels = juce::jmin (numChannels, buffer.getNumChannels());
    splitIntoBands (buffer);

    for (int b = 0; b < numBands; ++b)
    {
        const bool killed = preset.isBandKilled (b), killChanged = preset.hasKillChanged (b);
        // A band that has finished fading out adds nothing, so its filter rests. One killed just
        // now still needs this block for its fade.
        if (killed && ! killChanged)
            continue;

        const auto now = currentGain[(size_t) b], before = previousGain[(size_t) b];
        auto& band = bandBuffers[(size_t) b].getBuffer();
        for (int c = 0; c < channels; ++c)
        {
            filter (b, c).process (band.getWritePointer (c), n);
            // A kill change takes precedence over a gain change. With previous gain 0.5 and
            // current gain 0.2, a kill ramps 0.5 to 0, a release 0 to 0.2 and a plain change 0.5
            // to 0.2.
            if (killChanged)
                applyGainRamp (band, c, killed ? before : 0.0f, killed ? 0.0f : now);
            else if (gainChanged[(size_t) b] != 0)
                applyGainRamp (band, c, before, now);
            else
                applyGainRamp (band, c, now, now);
            buffer.addFrom (c, 0, band, c, 0, n);
        }
        // Cleared after the channel loop so that all channels of the band get the same ramp.
        gainChanged[(size_t) b] = 0;
        if (killChanged)
            preset.clearKillChanged (b);
    }
}

EQKillAudioProcessor::EQKillAudioProcessor (int channels, int bands, EQAudioProcessorPreset* preset)
    : BandFilterBank (channels, bands, preset)
{
    designIsolator (44100.0);
}

void EQKillAudioProcessor::designIsolator (double sampleRate)
{
    DJM2000ISOPreset isolator;
    isolator.setSampleRate (sampleRate);
    // A band beyond the isolator's three has no description, and its filters keep passing their
    // input.
    for (int b = 0; b < numBands; ++b)
        if (auto* desc = isolator.getFilterDesc (b))
            for (int c = 0; c < numChannels; ++c)
                filter (b, c).design (*desc);
}

void EQKillAudioProcessor::prepareToPlay (double sampleRate, int blockSize)
{
    designIsolator (sampleRate);
    resetBands (blockSize);
}

void EQKillAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    auto* preset = current.load();
    if (preset == nullptr)
        return;

    const auto n = buffer.getNumSamples();
    const auto channels = juce::jmin (numChannels, buffer.getNumChannels());
    splitIntoBands (buffer);
    for (int b = 0; b < numBands; ++b)
    {
        const bool killed = preset->isBandKilled (b), killChanged = preset->hasKillChanged (b);
        if (killed && ! killChanged)
            continue;

        auto& band = bandBuffers[(size_t) b].getBuffer();
        for (int c = 0; c < channels; ++c)
        {
            filter (b, c).process (band.getWritePointer (c), n);
            // Bands mix at unity here, so a ramp is needed only in the block where the kill switch
            // flips.
            if (killChanged)
                applyGainRamp (band, c, killed ? 1.0f : 0.0f, killed ? 0.0f : 1.0f);
            buffer.addFrom (c, 0, band, c, 0, n);
        }
        preset->clearKillChanged (b);
    }
}

} // namespace ombra
