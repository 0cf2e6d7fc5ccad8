#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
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
    once. A parameter may be set from any thread while the audio thread processes: the value is
    stored on its own and what it changes in the effect's state (coefficients, ramps) is worked
    out by the audio thread at its next block (applyChanges). Activation: not while processing. */
class ModuleInstance
{
public:
    ModuleInstance (int sampleRate, int channels, float tempo, const std::vector<ParameterRecord>& parameters);
    virtual ~ModuleInstance() = default;

    /** On: copies the values in and initialises the state (once while active). Off: inactive. */
    virtual void activate (bool on, const float* newValues) = 0;
    /** Returns the frames processed. */
    virtual std::uint32_t process (float* samples, std::uint32_t frames) noexcept = 0;
    /** Stores the value for the next block. Any thread. */
    virtual void setParameter (int index, float value) noexcept;
    /** The module's own text of a value. */
    virtual juce::String formatValue (int index, float value) const;
    virtual void setTempo (float bpm) noexcept { tempo = bpm; }

    float getValue (int index) const noexcept;
    int getNumValues() const noexcept { return numValues; }
    bool isActive() const noexcept { return active; }
    int getSampleRate() const noexcept { return sampleRate; }
    int getChannels() const noexcept { return channels; }

protected:
    const int sampleRate, channels;
    float tempo;
    bool active = false;

    float value (int index) const noexcept { return values[(size_t) index].load (std::memory_order_relaxed); }
    void store (int index, float newValue) noexcept { values[(size_t) index].store (newValue, std::memory_order_relaxed); }
    /** Copies the values in; false when the instance was active already. */
    bool takeOver (const float* newValues) noexcept;
    /** On the audio thread at a block's start: whether a value changed since the last call. */
    bool takeChanges() noexcept { return changed.exchange (false); }

private:
    const int numValues;
    std::unique_ptr<std::atomic<float>[]> values;
    std::atomic<bool> changed { true };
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
