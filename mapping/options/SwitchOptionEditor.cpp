/*
 * Keeps one toggle button in step with one key of the option map: a click reports through
 * valuesChanged, while setValues moves the button without notification.
 */
#include "mapping/options/SwitchOptionEditor.h"

namespace mapping
{

SwitchOptionEditor::SwitchOptionEditor (const juce::String& title, const juce::String& optionKey) : key (optionKey)
{
    setName (title);
    button.setButtonText (juce::translate (title));
    button.onClick = [this] { valuesChanged(); };
    addAndMakeVisible (button);
    setSize (300, 24);
}

MappingOptionEditor::Values SwitchOptionEditor::getValues() const
{
    return { { key, button.getToggleState() ? "on" : "off" } };
}

void SwitchOptionEditor::setValues (const Values& values)
{
    const auto found = values.find (key);

    // Testing for both texts keeps an unknown one from reading as off.
    if (found != values.end() && (found->second == "on" || found->second == "off"))
        button.setToggleState (found->second == "on", juce::dontSendNotification);
}

} // namespace mapping
