#pragma once

#include "fx/xfx/Module.h"

#include <map>

namespace xfx
{

/** The host of one plug-in module: its parameter list as the rest of the program sees it (names,
    types, ranges, values; some parameters hidden), one instance per sample rate, and the
    forwarding of activation, processing and parameter changes to the current instance. The
    parameter values are the host's: an instance made for a new sample rate starts from them, so a
    rate change keeps the effect's sound. Parameter changes and processing are plain stores and
    reads without a lock; instances are made by the constructor and prepare, never by process. */
class Dsp
{
public:
    struct Configuration
    {
        int sampleRate = 44100, channels = 2;
        float tempo = 120.0f;
    };
    struct ParameterInfo
    {
        juce::String name;
        int type = 0, flags = 0;
        float defaultValue = 0.0f, minimum = 0.0f, maximum = 1.0f;
    };
    /** Type of a time in milliseconds (set by a subclass). */
    static constexpr int timeType = 6;

    /** With the default configuration: 44100 Hz, stereo, 120 beats per minute. */
    explicit Dsp (const Module& module);
    Dsp (const Module& module, const Configuration& configuration);
    virtual ~Dsp();
    Dsp (const Dsp&) = delete;
    Dsp& operator= (const Dsp&) = delete;

    const juce::String& getName() const noexcept { return name; }
    juce::String getVendor() const { return module.vendor; }
    int numParameters() const noexcept { return (int) visible.size(); }
    /** Visible index; an empty description for one out of range. */
    const ParameterInfo& parameterInfo (int index) const noexcept;
    float parameterValue (int index) const noexcept;
    void setParameter (int index, float value) noexcept;
    virtual juce::String formatValue (int index, float value) const;

    /** Makes the instance of that rate current (made on first use, from the host's values). */
    void prepare (int sampleRate);
    void process (float* samples, int frames) noexcept;
    virtual void activate();
    virtual void deactivate();

    void setHistoryLength (int ms) noexcept { historyLengthMs = ms; }
    int historyLength() const noexcept { return historyLengthMs; }
    const Configuration& getConfiguration() const noexcept { return configuration; }
    /** The instance now current (for tests and subclasses). */
    ModuleInstance& getCurrentInstance() const noexcept { return *current; }

protected:
    void setName (const juce::String& newName) { name = newName; }
    void setParameterName (int moduleIndex, const juce::String& newName);
    void setParameterType (int moduleIndex, int type);
    void hideParameter (int visibleIndex);
    /** The module index of a visible index; -1 for none. */
    int toModuleIndex (int visibleIndex) const noexcept;
    /** Sets a value by module index. */
    void setModuleParameter (int moduleIndex, float value) noexcept;

private:
    const Module& module;
    juce::String name;
    Configuration configuration;
    int historyLengthMs = 0;
    std::map<int, std::unique_ptr<ModuleInstance>> instances;
    ModuleInstance* current = nullptr;
    std::vector<ParameterInfo> parameters;   // by module index
    std::vector<float> values;                // by module index
    std::vector<int> visible;                 // module index of each visible parameter

    ModuleInstance& instanceFor (int sampleRate);
};

} // namespace xfx
