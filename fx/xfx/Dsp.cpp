/*
 * Runs a module through one instance per sample rate while keeping the parameter values outside
 * those instances. Callers use visible indices, which are translated to module indices before the
 * value array is touched. A change is stored there and passed to the current instance alone;
 * prepare resends the whole array when it switches to another rate.
 */
#include "fx/xfx/Dsp.h"

namespace xfx
{

namespace xfx_dsp
{
// A module type of 6 falls to 255, so timeType comes only from setParameterType and can't be
// confused with a mapped type.
int mapType (int type) noexcept
{
    switch (type)
    {
        case 1: case 2: case 3: case 4: return type;
        case 5: return 0;
        case 7: return 5;
        default: return 255;
    }
}

/** Bits 0 and 1 change places. */
int swapFlags (int flags) noexcept
{
    // Higher bits stay put: 5 (binary 101) becomes 6 (binary 110).
    return (flags & ~3) | ((flags & 1) << 1) | ((flags & 2) >> 1);
}
} // namespace xfx_dsp

Dsp::Dsp (const Module& m) : Dsp (m, Configuration())
{
}

Dsp::Dsp (const Module& m, const Configuration& c) : module (m), name (m.name), configuration (c)
{
    for (const auto& record : module.parameters)
    {
        ParameterInfo info { record.name, xfx_dsp::mapType (record.type), xfx_dsp::swapFlags (record.flags), record.defaultValue, record.minimum, record.maximum };
        // A range of 0 to 0 counts as unspecified and becomes 0 to 1.
        if (info.minimum == 0.0f && info.maximum == 0.0f)
            info.maximum = 1.0f;
        parameters.push_back (info);
        values.push_back (record.defaultValue);
        // The size before the push is the new entry's own index, so the list starts as 0, 1, 2 and
        // so on.
        visible.push_back ((int) visible.size());
    }
    // Needs the filled value array, which a new instance reads on activation.
    current = &instanceFor (configuration.sampleRate);
    // During construction this virtual call runs Dsp's own version, not a subclass override.
    activate();
}

Dsp::~Dsp()
{
    deactivate();
    // Instances of earlier rates stay active after a switch, so all of them are turned off here,
    // not just the current one.
    for (auto& [rate, instance] : instances)
        instance->activate (false, nullptr);
}

ModuleInstance& Dsp::instanceFor (int sampleRate)
{
    // Indexing the map inserts an empty slot for a new rate, which the null test then detects.
    auto& slot = instances[sampleRate];
    if (slot == nullptr)
    {
        slot = module.create (sampleRate, configuration.channels, configuration.tempo);
        slot->activate (true, values.data());
    }
    return *slot;
}

const Dsp::ParameterInfo& Dsp::parameterInfo (int index) const noexcept
{
    // Static, so the reference returned for a bad index stays valid.
    static const ParameterInfo none;
    const auto m = toModuleIndex (index);
    return m >= 0 ? parameters[(size_t) m] : none;
}

float Dsp::parameterValue (int index) const noexcept
{
    const auto m = toModuleIndex (index);
    return m >= 0 ? values[(size_t) m] : 0.0f;
}

void Dsp::setParameter (int index, float value) noexcept
{
    setModuleParameter (toModuleIndex (index), value);
}

void Dsp::setModuleParameter (int moduleIndex, float value) noexcept
{
    // Also catches the -1 that toModuleIndex gives for an unknown visible index.
    if (! juce::isPositiveAndBelow (moduleIndex, (int) values.size()))
        return;
    values[(size_t) moduleIndex] = value;
    current->setParameter (moduleIndex, value);
}

juce::String Dsp::formatValue (int index, float value) const
{
    return current->formatValue (toModuleIndex (index), value);
}

void Dsp::prepare (int sampleRate)
{
    if (sampleRate <= 0 || sampleRate == current->getSampleRate())
        return;
    // The previous instance stays in the map, so going from 44100 to 48000 and back creates
    // nothing the second time.
    current = &instanceFor (sampleRate);
    // An instance made before may have missed changes while another rate ran.
    for (size_t i = 0; i < values.size(); ++i)
        current->setParameter ((int) i, values[i]);
    configuration.sampleRate = sampleRate;
}

void Dsp::process (float* samples, int frames) noexcept
{
    if (samples != nullptr && frames > 0)
        current->process (samples, (std::uint32_t) frames);
}

void Dsp::activate()
{
    current->activate (true, values.data());
}

void Dsp::deactivate()
{
    current->activate (false, values.data());
}

void Dsp::setParameterName (int moduleIndex, const juce::String& newName)
{
    if (juce::isPositiveAndBelow (moduleIndex, (int) parameters.size()))
        parameters[(size_t) moduleIndex].name = newName;
}

void Dsp::setParameterType (int moduleIndex, int type)
{
    if (juce::isPositiveAndBelow (moduleIndex, (int) parameters.size()))
        parameters[(size_t) moduleIndex].type = type;
}

void Dsp::hideParameter (int visibleIndex)
{
    // Erasing shifts later entries down: hiding 1 in 0, 1, 2, 3 leaves 0, 2, 3, so a second call
    // must count in the shortened list. The parameter keeps its value and can still be set by
    // module index.
    if (juce::isPositiveAndBelow (visibleIndex, (int) visible.size()))
        visible.erase (visible.begin() + visibleIndex);
}

int Dsp::toModuleIndex (int visibleIndex) const noexcept
{
    return juce::isPositiveAndBelow (visibleIndex, (int) visible.size()) ? visible[(size_t) visibleIndex] : -1;
}

} // namespace xfx
