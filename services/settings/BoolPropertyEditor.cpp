/*
 * Builds the button for a bool value and hands it to the component that owns and drives it. The
 * text given here also becomes the button's name, which that component uses as its translation
 * key.
 */
#include "services/settings/BoolPropertyEditor.h"

#include "services/settings/BoolPropertyEditorComponent.h"

namespace settings
{

BoolPropertyEditor::BoolPropertyEditor (const juce::String& text, bool textButton, bool isInverted)
    : buttonText (text), asTextButton (textButton), inverted (isInverted)
{
}

bool BoolPropertyEditor::accepts (const PropertyValue& value) const
{
    return value.isSet();
}

std::unique_ptr<juce::Component> BoolPropertyEditor::createComponent (PropertyValue& value) const
{
    std::unique_ptr<juce::Button> button;

    if (asTextButton)
        button = std::make_unique<juce::TextButton> (buttonText);
    else
        button = std::make_unique<juce::ToggleButton> (buttonText);

    return std::make_unique<BoolPropertyEditorComponent> (value, std::move (button), inverted);
}

} // namespace settings
