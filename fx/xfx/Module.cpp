#include "fx/xfx/Module.h"

namespace xfx
{

ModuleInstance::ModuleInstance (int rate, int channelCount, float bpm, const std::vector<ParameterRecord>& parameters)
    : sampleRate (rate), channels (juce::jlimit (1, 2, channelCount)), tempo (bpm)
{
    for (const auto& p : parameters)
        values.push_back (p.defaultValue);
}

void ModuleInstance::setParameter (int index, float newValue) noexcept
{
    if (juce::isPositiveAndBelow (index, (int) values.size()))
        values[(size_t) index] = newValue;
}

juce::String ModuleInstance::formatValue (int, float newValue) const
{
    return juce::String (newValue, 6);
}

bool ModuleInstance::takeOver (const float* newValues) noexcept
{
    if (active)
        return false;
    if (newValues != nullptr)
        std::copy (newValues, newValues + values.size(), values.begin());
    active = true;
    return true;
}

} // namespace xfx
