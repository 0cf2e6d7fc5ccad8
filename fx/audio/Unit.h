#pragma once

#include "fx/audio/ProcessBuffer.h"

#include <array>

namespace audio
{

/** What a unit is prepared with. */
struct PrepareSettings
{
    double sampleRate = 0.0;
    int maximumBlockSize = 0;
};

/** The pins a unit declares (at most 32 each way; a pin may pair with the next as a stereo
    pair), and how much past input (in milliseconds) it wants to work on. */
struct PinLayout
{
    static constexpr int maxPins = 32;

    juce::StringArray inputs, outputs;
    int historyMs = 10;
    std::array<bool, maxPins> inputPairedWithNext {}, outputPairedWithNext {};

    /** Each adds at the next free entry; false, and nothing added, beyond 32 pins. */
    bool addInput (const juce::String& name) { return add (inputs, inputPairedWithNext, { name }); }
    bool addOutput (const juce::String& name) { return add (outputs, outputPairedWithNext, { name }); }
    bool addInputPair (const juce::String& first, const juce::String& second) { return add (inputs, inputPairedWithNext, { first, second }); }
    bool addOutputPair (const juce::String& first, const juce::String& second) { return add (outputs, outputPairedWithNext, { first, second }); }

    int getNumInputs() const noexcept { return inputs.size(); }
    int getNumOutputs() const noexcept { return outputs.size(); }
    /** Empty for an index out of range. */
    juce::String getInputName (int index) const { return inputs[index]; }
    juce::String getOutputName (int index) const { return outputs[index]; }

private:
    static bool add (juce::StringArray& names, std::array<bool, maxPins>& paired, const juce::StringArray& added)
    {
        if (names.size() + added.size() > maxPins)
            return false;
        for (int i = 0; i < added.size(); ++i)
        {
            paired[(size_t) names.size()] = added.size() == 2 && i == 0;
            names.add (added[i]);
        }
        return true;
    }
};

/** A signal-processing block run by an audio processor: prepared, run block by block in place and
    released, all on the audio thread (or on the message thread while no device runs). */
class Unit
{
public:
    virtual ~Unit() = default;

    virtual void declarePins (PinLayout& pins) = 0;
    virtual void prepare (const PrepareSettings& settings) = 0;
    virtual void process (ProcessBuffer<float>& buffer) = 0;
    virtual void release() = 0;
};

} // namespace audio
