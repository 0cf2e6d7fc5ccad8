/*
 * Keeps a toggle button and a bool value in step: refreshes set the button without notification,
 * and clicks write its state back.
 */
#include "services/settings/BoolPropertyEditorComponent.h"

namespace settings
{

// The base takes its reference while b still owns the button; bases are initialised before the
// move into the member.
BoolPropertyEditorComponent::BoolPropertyEditorComponent (PropertyValue& v, std::unique_ptr<juce::Button> b, bool isInverted)
    : PropertyComponent (v, *b), button (std::move (b)), inverted (isInverted)
{
    button->setClickingTogglesState (true);
    button->addListener (this);
    languageChanged();
    addAndMakeVisible (*button);
    refreshFromValue();

    // A bare toggle without text.
    if (button->getName().isEmpty())
        setSize (30, 30);
}

BoolPropertyEditorComponent::~BoolPropertyEditorComponent()
{
    button->removeListener (this);
}

void BoolPropertyEditorComponent::resized()
{
    button->setBounds (getLocalBounds());
}

void BoolPropertyEditorComponent::refreshFromValue()
{
    // The comparison flips the state when inverted: true shows as off, and a click to on stores
    // true != true, which is false.
    button->setToggleState (value.getBool() != inverted, juce::dontSendNotification);
}

void BoolPropertyEditorComponent::buttonClicked (juce::Button*)
{
    value.setBool (button->getToggleState() != inverted);
}

void BoolPropertyEditorComponent::languageChanged()
{
    button->setButtonText (juce::translate (button->getName()));
}

} // namespace settings
