#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>

namespace ombra
{

/** Base of every audio processor of the engine: a name, an input bus "IN" and an output bus
    "OUT", and a fixed table of float parameters that the message thread writes and the audio
    thread reads without a lock. A parameter change is broadcast as a change message (delivered on
    the message thread); the notifying setter also tells the processor's listeners on the calling
    thread, which may be the audio thread.

    prepareToPlay, releaseResources and processBlock run on the audio thread, or on the message
    thread while no device runs. */
class OmbraAudioProcessor : public juce::ChangeBroadcaster
{
public:
    /** Told of parameter changes made through setParameterNotifyingHost, on the thread that made
        them (the audio thread included): implementations only record the change. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void audioProcessorParameterChanged (OmbraAudioProcessor* processor, int index, float value) = 0;
    };

    static constexpr int maxParameters = 64;
    static constexpr int maxListeners = 4;

    OmbraAudioProcessor (const juce::String& name, int numInputs, int numOutputs);
    ~OmbraAudioProcessor() override;

    const juce::String& getName() const noexcept { return name; }
    int getTotalNumInputChannels() const noexcept { return numInputs; }
    int getTotalNumOutputChannels() const noexcept { return numOutputs; }
    /** "IN0", "IN1"... and "OUT0", "OUT1"...: the bus name and the index. */
    juce::String getInputChannelName (int index) const;
    juce::String getOutputChannelName (int index) const;

    virtual void prepareToPlay (double sampleRate, int maximumBlockSize) = 0;
    virtual void releaseResources() = 0;
    virtual void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;
    /** Before each block, on its thread: the device plays the output this many samples after it
        gets it, as it reports now. For a processor that times what is heard; others leave it. */
    virtual void setDeviceOutputLatency (int samples) noexcept { juce::ignoreUnused (samples); }

    int getNumParameters() const noexcept { return numParameters; }
    const juce::String& getParameterName (int index) const;
    float getParameterDefaultValue (int index) const;
    /** Any thread. */
    float getParameter (int index) const noexcept;
    juce::String getParameterText (int index) const;

    /** Stores a value that differs from the stored one (NaN always differs) and sends a change
        message. Any thread. */
    void setParameter (int index, float value) noexcept;
    /** setParameter or, with notify, setParameterNotifyingHost; an index outside the table is
        ignored. Any thread. */
    void setParameter (int index, float value, bool notify);
    bool isParameterIndex (int index) const noexcept { return juce::isPositiveAndBelow (index, numParameters); }
    /** setParameter, then tells the listeners the value read back. Any thread. */
    void setParameterNotifyingHost (int index, float value);
    /** Tells the listeners the current value of a parameter without changing it. */
    void notifyParameterListeners (int index);

    /** Message thread, while the processor is not being processed or with the callback lock held. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

protected:
    /** Appends a parameter while the subclass constructs itself; returns its index. */
    int addParameter (const juce::String& parameterName, float defaultValue);

private:
    struct Parameter
    {
        juce::String name;
        float defaultValue = 0.0f;
        std::atomic<float> value { 0.0f };
    };

    juce::String name;
    int numInputs, numOutputs;
    std::array<Parameter, maxParameters> parameters;
    int numParameters = 0;
    std::array<std::atomic<Listener*>, maxListeners> listeners {};

    JUCE_DECLARE_NON_COPYABLE (OmbraAudioProcessor)
};

/** The empty second base of the session's root processor. */
class SessionAudioProcessorBase
{
public:
    virtual ~SessionAudioProcessorBase() = default;
};

} // namespace ombra
