#pragma once

#include "ombra/EqualizerAudioProcessor.h"

#include <array>
#include <memory>

namespace ombra
{

/** A column's three-band EQ ("EQGain"): a preset gives its character, an equalizer does the
    filtering, and a kill stage follows when the preset asks for one. Band changes from the message
    thread are stored and applied at the top of the next block, designed for the device's sample
    rate.

    Every preset is built with the processor and lives as long as it: selecting one only asks the
    audio thread to switch at its next block, so a preset is never changed or deleted while the
    audio thread reads it. */
class EQAudioProcessor : public OmbraAudioProcessor
{
public:
    static constexpr int low = 0, mid = 1, high = 2;

    explicit EQAudioProcessor (int numChannels);
    ~EQAudioProcessor() override;

    /** A control 0..1 of a band becomes its gain through the preset's mapping. */
    void setControl (int band, float control);
    void setLowControl (float control) { setControl (low, control); }
    void setMidControl (float control) { setControl (mid, control); }
    void setHighControl (float control) { setControl (high, control); }
    /** The band's control position: the preset's inverse mapping of its gain. */
    float getControl (int band) const;

    void setBandGain (int band, float gain);
    float getBandGain (int band) const;
    void setBandKill (int band, bool kill);
    bool getBandKill (int band) const;
    /** Hz; applied when it differs by more than a double epsilon. */
    void setBandFrequency (int band, double frequency);
    void setBandQ (int band, double q);

    /** Switches to the preset of the index at the next block (at once while not prepared). */
    void selectPreset (int index);
    int getPresetIndex() const noexcept { return presetIndex.load(); }
    static int getNumPresets() noexcept { return EQAudioProcessorPreset::numPresets; }
    static juce::String getPresetName (int index) { return EQAudioProcessorPreset::getName (index); }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    struct BandState
    {
        std::atomic<float> gain { 1.0f };
        std::atomic<bool> kill { false }, dirty { true };
        std::atomic<double> frequency { 0.0 }, q { 0.0 };   // 0: the preset's own
    };

    std::array<std::unique_ptr<EQAudioProcessorPreset>, EQAudioProcessorPreset::numPresets> presets;
    std::atomic<int> presetIndex { 0 }, requestedPreset { 0 };
    std::array<BandState, EQAudioProcessorPreset::numBands> bands;
    std::unique_ptr<EqualizerAudioProcessor> equalizer;
    std::unique_ptr<EQKillAudioProcessor> killStage;
    std::atomic<bool> prepared { false };
    double sampleRate = 44100.0;

    EQAudioProcessorPreset& getPreset() const { return *presets[(size_t) presetIndex.load()]; }
    void switchToRequestedPreset();
    void markAllDirty();
    void applyDirtyBands();
    void markDirty (int band);
};

} // namespace ombra
