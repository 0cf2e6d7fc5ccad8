/*
 * Links a colour selector and a custom colour value both ways. Refreshes load the selector from
 * the value, and change messages from the selector store a new colour value.
 */
#include "services/settings/ColourPropertyEditorComponent.h"

#include "services/settings/ColourPropertyValue.h"

namespace settings
{

ColourPropertyEditorComponent::ColourPropertyEditorComponent (PropertyValue& v, int selectorFlags)
    : PropertyComponent (v, selector), selector (selectorFlags)
{
    addAndMakeVisible (selector);
    refreshFromValue();
    // Registered after the first refresh, so that filling the selector does not write to the
    // value.
    selector.addChangeListener (this);
    setSize (300, 300);
}

ColourPropertyEditorComponent::~ColourPropertyEditorComponent()
{
    selector.removeChangeListener (this);
}

void ColourPropertyEditorComponent::refreshFromValue()
{
    const auto* colour = dynamic_cast<const ColourPropertyValue*> (value.getCustom());
    // Change callbacks that run during this call do nothing. A value that holds no colour shows as
    // black.
    const juce::ScopedValueSetter<bool> guard (refreshing, true);
    selector.setCurrentColour (colour != nullptr ? colour->getColour() : juce::Colours::black, juce::dontSendNotification);
    takeEnabledFlag();
}

void ColourPropertyEditorComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (! refreshing)
        value.setCustom (ColourPropertyValue (selector.getCurrentColour()));
}

void ColourPropertyEditorComponent::resized()
{
    selector.setBounds (getLocalBounds().reduced (4));
}

} // namespace settings
