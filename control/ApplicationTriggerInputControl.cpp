#include "control/ApplicationTriggerInputControl.h"

namespace control
{

ApplicationTriggerInputControl::ApplicationTriggerInputControl (juce::ApplicationCommandTarget* t, juce::CommandID id)
    : Control (ControlValue::Trigger), target (t), command (id) {}

bool ApplicationTriggerInputControl::invoke()
{
    if (target == nullptr || invoking)
        return false;

    const juce::ScopedValueSetter<bool> guard (invoking, true);
    return target->invokeDirectly (command, false);
}

} // namespace control
