#pragma once

#include "ombra/AlignedAudioBuffer.h"
#include "ombra/EQAudioProcessorPreset.h"
#include "ombra/OmbraAudioProcessor.h"

#include <vector>

namespace ombra
{

/** What the equalizer and the kill stage share: a preset to follow (not owned), a filter per band
    and channel, and a buffer per band for splitting a block into bands. */
class BandFilterBank : public OmbraAudioProcessor
{
public:
    BandFilterBank (int numChannels, int numBands, EQAudioProcessorPreset* preset);

    /** The preset whose band layout and kill states the processing follows. */
    void setPreset (EQAudioProcessorPreset* preset) noexcept { current.store (preset); }
    /** Frees the band buffers. */
    void releaseResources() override;

protected:
    const int numChannels, numBands;
    std::atomic<EQAudioProcessorPreset*> current;
    std::vector<IIRFilter> filters;   // band b of channel ch at b + ch * numBands
    std::vector<AlignedAudioBuffer> bandBuffers;

    IIRFilter& filter (int band, int channel) { return filters[(size_t) (band + channel * numBands)]; }
    /** Clears every filter's state and sizes the band buffers for a block. */
    void resetBands (int blockSize);
    /** Copies every channel of the block into each band buffer, then clears the block. */
    void splitIntoBands (juce::AudioBuffer<float>& buffer);
};

/** Runs a preset's band filters in series (gains live in the filters) or in parallel (each band
    filtered from a copy of the input and mixed back with its gain, ramped over a block when the
    gain or kill switch changes). Audio thread, except construction. */
class EqualizerAudioProcessor : public BandFilterBank
{
public:
    EqualizerAudioProcessor (int numChannels, int numBands, EQAudioProcessorPreset* preset);

    /** Designs the band's filter of every channel and sets the band's mix gain. */
    void updateBand (const IIRFilterDesc& desc, float gain, int band);
    void setBandGain (float gain, int band);
    /** Clears every filter's state. */
    void rebuildFilters();

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    std::vector<float> currentGain, previousGain;
    std::vector<char> gainChanged;

    void processParallel (juce::AudioBuffer<float>& buffer, EQAudioProcessorPreset& preset);
};

/** The isolator stage after a series EQ: each band of an isolator split is faded out over a block
    when it is killed and in when it comes back. Audio thread, except construction. */
class EQKillAudioProcessor : public BandFilterBank
{
public:
    EQKillAudioProcessor (int numChannels, int numBands, EQAudioProcessorPreset* preset);

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    void designIsolator (double sampleRate);
};

} // namespace ombra
