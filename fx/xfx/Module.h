#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace xfx
{

/** A parameter as a module declares it. Flag bit 0: logarithmic frequency scale. */
struct ParameterRecord
{
    int type = 0, flags = 0;
    const char* name = "";
    float defaultValue = 0.0f, minimum = 0.0f, maximum = 0.0f;
};

/** One running copy of a module's effect, for one sample rate: mono or interleaved stereo floats
    processed in place. Created inactive; activation takes the values over and sets up its state
    once. Parameter values are plain floats read at the next sample or block. Audio thread, but
    for construction and destruction. */
class ModuleInstance
{
public:
    ModuleInstance (int sampleRate, int channels, float tempo, const std::vector<ParameterRecord>& parameters);
    virtual ~ModuleInstance() = default;

    /** On: copies the values in and initialises the state (once while active). Off: inactive. */
    virtual void activate (bool on, const float* newValues) = 0;
    /** Returns the frames processed. */
    virtual std::uint32_t process (float* samples, std::uint32_t frames) noexcept = 0;
    virtual void setParameter (int index, float value) noexcept;
    /** The module's own text of a value. */
    virtual juce::String formatValue (int index, float value) const;
    virtual void setTempo (float bpm) noexcept { tempo = bpm; }

    float* getValues() noexcept { return values.data(); }
    bool isActive() const noexcept { return active; }
    int getSampleRate() const noexcept { return sampleRate; }
    int getChannels() const noexcept { return channels; }

protected:
    const int sampleRate, channels;
    float tempo;
    std::vector<float> values;
    bool active = false;

    float value (int index) const noexcept { return values[(size_t) index]; }
    /** Copies the values in; false when the instance was active already. */
    bool takeOver (const float* newValues) noexcept;
};

/** A module's registration: its name and maker, its parameter table and how to make an instance. */
struct Module
{
    const char* name;
    const char* vendor;
    std::vector<ParameterRecord> parameters;
    std::function<std::unique_ptr<ModuleInstance> (int sampleRate, int channels, float tempo)> create;
};

/** The modules this library provides. */
const Module& getEchoModule();
const Module& getFlangerModule();
const Module& getHiPassModule();
const Module& getLowPassModule();

} // namespace xfx
