/*
 * Connects a toolkit text editor to the action manager and exchanges its text with a control as
 * String values.
 */
#include "maquillage/widgets/StylableDebugEditComponent.h"

#include "maquillage/scripting/GuiActionManager.h"

namespace maquillage
{

void StylableDebugEditComponent::applyStyle (const LayoutComponentStyle&, SkinSource*, bool repaintNow)
{
    if (repaintNow)
        repaint();
}

void StylableDebugEditComponent::initialise (const LayoutComponentStyle& style, const juce::String& text,
                                             SkinSource* source, GuiActionManager* manager, const juce::XmlElement*)
{
    applyStyle (style, source, false);

    // The listener is added before the text is set, so the manager can hear the initial text,
    // which is set with notification on.
    if (manager != nullptr)
        addListener (manager);

    // Both base classes have a setText, so the call must name the toolkit's; the same holds for
    // getText below.
    juce::TextEditor::setText (text, true);
}

void StylableDebugEditComponent::setControlValue (const control::ControlAddress&, const control::ControlValue& value)
{
    // Other kinds of value leave the text alone, while a String with a null pointer empties it.
    if (value.isString())
        juce::TextEditor::setText (value.getString() != nullptr ? *value.getString() : juce::String(), false);
}

control::ControlValue StylableDebugEditComponent::getControlValue (const control::ControlAddress&) const
{
    return control::ControlValue::string (juce::TextEditor::getText());
}

} // namespace maquillage
