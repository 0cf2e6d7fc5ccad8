#pragma once

#include "ombra/AlignedAudioBuffer.h"
#include "ombra/EQAudioProcessorPreset.h"
#include "ombra/OmbraAudioProcessor.h"

#include <vector>

namespace ombra
{

/** Runs a preset's band filters in series (gains live in the filters) or in parallel (each band
    filtered from a copy of the input and mixed back with its gain, ramped over a block when the
    gain or kill switch changes). Audio thread, except construction. */
class EqualizerAudioProcessor : public OmbraAudioProcessor
{
public:
    EqualizerAudioProcessor (int numChannels, int numBands, EQAudioProcessorPreset* preset);

    /** The preset whose band layout and kill states the processing follows (not owned). */
    void setPreset (EQAudioProcessorPreset* preset) noexcept { current.store (preset); }
    /** Designs the band's filter of every channel and sets the band's mix gain. */
    void updateBand (const IIRFilterDesc& desc, float gain, int band);
    void setBandGain (float gain, int band);
    /** Clears every filter's state. */
    void rebuildFilters();

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    const int numChannels, numBands;
    std::atomic<EQAudioProcessorPreset*> current;
    std::vector<IIRFilter> filters;   // band b of channel ch at b + ch * numBands
    std::vector<float> currentGain, previousGain;
    std::vector<char> gainChanged;
    std::vector<AlignedAudioBuffer> bandBuffers;

    IIRFilter& filter (int band, int channel) { return filters[(size_t) (band + channel * numBands)]; }
    void processParallel (juce::AudioBuffer<float>& buffer, EQAudioProcessorPreset& preset);
};

/** The isolator stage after a series EQ: each band of an isolator split is faded out over a block
    when it is killed and in when it comes back. Audio thread, except construction. */
class EQKillAudioProcessor : public OmbraAudioProcessor
{
public:
    EQKillAudioProcessor (int numChannels, int numBands, EQAudioProcessorPreset* preset);

    void setPreset (EQAudioProcessorPreset* preset) noexcept { current.store (preset); }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    const int numChannels, numBands;
    std::atomic<EQAudioProcessorPreset*> current;
    std::vector<IIRFilter> filters;
    std::vector<AlignedAudioBuffer> bandBuffers;

    void designIsolator (double sampleRate);
};

} // namespace ombra
