#include "maquillage/widgets/StyleSourceOptionComponent.h"

namespace maquillage
{

StyleSourceOptionComponent::StyleSourceOptionComponent (const juce::String& sourceKey, bool enabled)
    : key (sourceKey), displayName (sourceKey.isEmpty() ? juce::String ("[root]") : sourceKey)
{
    toggle.setToggleState (enabled, juce::dontSendNotification);
    toggle.addListener (this);
    addAndMakeVisible (toggle);
}

StyleSourceOptionComponent::~StyleSourceOptionComponent()
{
    toggle.removeListener (this);
}

template <typename Call>
void StyleSourceOptionComponent::callListeners (Call&& call)
{
    const juce::Component::SafePointer<juce::Component> alive (this);
    for (int i = listeners.size(); --i >= 0 && alive != nullptr;)
        if (i < listeners.size())
            call (*listeners.getUnchecked (i));
}

void StyleSourceOptionComponent::resized()
{
    toggle.setBounds (getWidth() - 100, 1, 100, getHeight() - 2);
}

void StyleSourceOptionComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);
    g.setFont ((float) getHeight() * 0.6f);
    const int right = toggle.isVisible() ? toggle.getX() : getWidth();
    g.drawText (displayName, getHeight() + 6, 0, right - getHeight() - 10, getHeight(), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xffd3d3d3));
    g.fillRect (0, getHeight() - 1, getWidth(), 1);
}

void StyleSourceOptionComponent::mouseUp (const juce::MouseEvent&)
{
    callListeners ([this] (StyleSourceListener& l) { l.styleSourceSelected (key); });
}

void StyleSourceOptionComponent::buttonClicked (juce::Button*)
{
    callListeners ([this] (StyleSourceListener& l) { l.styleSourceToggled (*this); });
}

} // namespace maquillage
