#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** The virtual base of mixins that a component class inherits: finds that component. */
class ComponentMixin
{
public:
    virtual ~ComponentMixin() = default;

    /** The component this mixin is part of, or null when it is part of none. Found once and
        kept, so the mixins' destructors still reach the component they are part of. */
    juce::Component* getComponent();

private:
    juce::Component* component = nullptr;
};

} // namespace lube
