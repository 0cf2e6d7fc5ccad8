#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** A property-panel row with one button that shows the row's label; a click ends in a change
    message (the listener reads the row's id, e.g. a preset to apply). Message thread only. */
class ComponentButtonProperty : public juce::ButtonPropertyComponent,
                                public juce::ChangeBroadcaster,
                                private LiveInstanceCount<ComponentButtonProperty>
{
public:
    ComponentButtonProperty (const juce::String& name, bool triggerOnMouseDown)
        : juce::ButtonPropertyComponent (name, triggerOnMouseDown)
    {
        refresh();
    }

    void buttonClicked() override { sendChangeMessage(); }
    juce::String getButtonText() const override { return getName(); }

    using LiveInstanceCount<ComponentButtonProperty>::getLiveInstanceCount;
};

} // namespace maquillage
