/*
 * Keeps a module instance's parameter values as atomics, so they can be stored on one thread and
 * read on another. Storing a parameter or activating also raises a changed flag, which takeChanges
 * reads and clears in one step.
 */
#include "fx/xfx/Module.h"

namespace xfx
{

ModuleInstance::ModuleInstance (int rate, int channelCount, float bpm, const std::vector<ParameterRecord>& parameters)
    : sampleRate (rate), channels (juce::jlimit (1, 2, channelCount)), tempo (bpm), numValues ((int) parameters.size()),
      values (std::make_unique<std::atomic<float>[]> (parameters.size()))
{
    for (int i = 0; i < numValues; ++i)
        store (i, parameters[(size_t) i].defaultValue);
}

void ModuleInstance::setParameter (int index, float newValue) noexcept
{
    if (! juce::isPositiveAndBelow (index, numValues))
        return;
    store (index, newValue);
    // Raised after the value is stored: raised first, the flag could be cleared before the value
    // arrives, and the change would go unnoticed.
    changed.store (true);
}

float ModuleInstance::getValue (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numValues) ? value (index) : 0.0f;
}

juce::String ModuleInstance::formatValue (int, float newValue) const
{
    return juce::String (newValue, 6);
}

bool ModuleInstance::takeOver (const float* newValues) noexcept
{
    if (active)
        return false;
    // Null keeps the values already held, at first the defaults.
    if (newValues != nullptr)
        for (int i = 0; i < numValues; ++i)
            store (i, newValues[i]);
    changed.store (true);
    active = true;
    return true;
}

} // namespace xfx
