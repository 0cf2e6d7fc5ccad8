/*
 * Carries band settings from the setters to the filters through atomics and one dirty flag per
 * band. processBlock first takes up a requested preset, then lets the preset turn each dirty
 * band's gain and kill into a filter description for the equalizer, and only then filters. Gains,
 * kills, frequencies and qs belong to the processor, not the preset, so they carry over when the
 * preset changes.
 */
#include "ombra/EQAudioProcessor.h"

#include <cmath>
#include <limits>

namespace ombra
{

EQAudioProcessor::EQAudioProcessor (int numChannels)
    : OmbraAudioProcessor ("EQGain", numChannels, numChannels)
{
    for (int i = 0; i < EQAudioProcessorPreset::numPresets; ++i)
        presets[(size_t) i] = EQAudioProcessorPreset::create (i);

    // Both stages are handed the address of the first preset, so the presets must exist by now.
    equalizer = std::make_unique<EqualizerAudioProcessor> (numChannels, EQAudioProcessorPreset::numBands, &getPreset());
    killStage = std::make_unique<EQKillAudioProcessor> (numChannels, EQAudioProcessorPreset::numBands, &getPreset());
    applyDirtyBands();
}

EQAudioProcessor::~EQAudioProcessor() = default;

// The release store pairs with the acquire exchange in applyDirtyBands: whoever sees the flag also
// sees the value stored before it.
void EQAudioProcessor::markDirty (int band)
{
    bands[(size_t) band].dirty.store (true, std::memory_order_release);
    sendChangeMessage();
}

void EQAudioProcessor::setControl (int band, float control)
{
    if (juce::isPositiveAndBelow (band, EQAudioProcessorPreset::numBands) && std::isfinite (control))
        setBandGain (band, getPreset().gainFromControl (band, juce::jlimit (0.0f, 1.0f, control)));
}

float EQAudioProcessor::getControl (int band) const
{
    return getPreset().controlFromGain (band, getBandGain (band));
}

void EQAudioProcessor::setBandGain (int band, float gain)
{
    // The exchange stores and compares in one step, so setting the same gain again marks nothing
    // and sends no message.
    if (juce::isPositiveAndBelow (band, EQAudioProcessorPreset::numBands) && std::isfinite (gain)
        && bands[(size_t) band].gain.exchange (gain) != gain)
        markDirty (band);
}

float EQAudioProcessor::getBandGain (int band) const
{
    return bands[(size_t) band].gain.load();
}

void EQAudioProcessor::setBandKill (int band, bool kill)
{
    if (juce::isPositiveAndBelow (band, EQAudioProcessorPreset::numBands) && bands[(size_t) band].kill.exchange (kill) != kill)
        markDirty (band);
}

bool EQAudioProcessor::getBandKill (int band) const
{
    return bands[(size_t) band].kill.load();
}

void EQAudioProcessor::setBandFrequency (int band, double frequency)
{
    if (juce::isPositiveAndBelow (band, EQAudioProcessorPreset::numBands) && std::isfinite (frequency)
        && std::abs (bands[(size_t) band].frequency.load() - frequency) > std::numeric_limits<double>::epsilon())
    {
        bands[(size_t) band].frequency.store (frequency);
        markDirty (band);
    }
}

void EQAudioProcessor::setBandQ (int band, double q)
{
    if (juce::isPositiveAndBelow (band, EQAudioProcessorPreset::numBands) && std::isfinite (q)
        && std::abs (bands[(size_t) band].q.load() - q) > std::numeric_limits<double>::epsilon())
    {
        bands[(size_t) band].q.store (q);
        markDirty (band);
    }
}

// An index out of range selects preset 0. While prepared, getPresetIndex gives the old index until
// processBlock makes the switch.
void EQAudioProcessor::selectPreset (int index)
{
    requestedPreset.store (juce::isPositiveAndBelow (index, EQAudioProcessorPreset::numPresets) ? index : 0);
    if (! prepared.load())
        switchToRequestedPreset();
    sendChangeMessage();
}

void EQAudioProcessor::switchToRequestedPreset()
{
    const auto index = requestedPreset.load();
    if (index == presetIndex.load())
        return;

    // Stored before getPreset is called, which looks the preset up by this index.
    presetIndex.store (index);
    auto& preset = getPreset();
    preset.setSampleRate (sampleRate);
    equalizer->setPreset (&preset);
    killStage->setPreset (&preset);
    equalizer->rebuildFilters();
    // The new preset has not been given the current band values, so each band must pass through it
    // again.
    markAllDirty();
}

void EQAudioProcessor::markAllDirty()
{
    for (auto& band : bands)
        band.dirty.store (true);
}

void EQAudioProcessor::applyDirtyBands()
{
    auto& preset = getPreset();
    for (int b = 0; b < EQAudioProcessorPreset::numBands; ++b)
    {
        auto& band = bands[(size_t) b];
        // The flag is cleared before the values are read, so a change arriving meanwhile raises it
        // again and is applied at the next block.
        if (! band.dirty.exchange (false, std::memory_order_acquire))
            continue;

        preset.updateBand (b, band.gain.load(), band.kill.load());
        auto* desc = preset.getFilterDesc (b);
        // Follows updateBand because some presets write their own q there, which a q set on the
        // band has to override.
        if (const auto f = band.frequency.load(); f > 0.0)
            desc->frequency = f;
        if (const auto q = band.q.load(); q > 0.0)
            desc->q = q;
        if (desc->sampleRate != 0.0)
            equalizer->updateBand (*desc, (float) desc->gain, b);
    }
}

void EQAudioProcessor::prepareToPlay (double rate, int blockSize)
{
    if (rate > 0.0 && std::isfinite (rate))
        sampleRate = rate;
    // Every preset gets the rate, not just the active one, and a rate that is not positive and
    // finite leaves the last good one in use.
    for (auto& preset : presets)
        preset->setSampleRate (sampleRate);

    prepared.store (true);
    switchToRequestedPreset();
    // The filter designs depend on the rate, so all bands are redone even if no setting changed.
    markAllDirty();
    applyDirtyBands();
    equalizer->prepareToPlay (sampleRate, blockSize);
    killStage->prepareToPlay (sampleRate, blockSize);
}

void EQAudioProcessor::releaseResources()
{
    prepared.store (false);
    equalizer->releaseResources();
    killStage->releaseResources();
}

void EQAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Comes before applyDirtyBands, so a switch and the bands it marks take effect in the same
    // block.
    switchToRequestedPreset();
    applyDirtyBands();
    equalizer->processBlock (buffer, midi);
    if (getPreset().usesKillStage())
        killStage->processBlock (buffer, midi);
}

} // namespace ombra
