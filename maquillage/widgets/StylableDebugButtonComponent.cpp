/*
 * Connects a toolkit button to the action manager, which hears its clicks as a listener, and to a
 * control, which can set its text or toggle state and reads the toggle state back.
 */
#include "maquillage/widgets/StylableDebugButtonComponent.h"

#include "maquillage/scripting/GuiActionManager.h"

namespace maquillage
{

void StylableDebugButtonComponent::applyStyle (const LayoutComponentStyle&, SkinSource*, bool repaintNow)
{
    if (repaintNow)
        repaint();
}

void StylableDebugButtonComponent::initialise (const LayoutComponentStyle& style, const juce::String& text,
                                               SkinSource* source, GuiActionManager* manager, const juce::XmlElement*)
{
    applyStyle (style, source, false);

    // The toolkit keeps listeners as raw pointers, so the manager must stay alive for as long as
    // the button can notify it.
    if (manager != nullptr)
        addListener (manager);

    setButtonText (text);
}

void StylableDebugButtonComponent::setControlValue (const control::ControlAddress&, const control::ControlValue& value)
{
    if (value.isString())
        setButtonText (value.getString() != nullptr ? *value.getString() : juce::String());
    else if (value.isLogic())
        setToggleState (value.getLogic(), juce::dontSendNotification);
}

control::ControlValue StylableDebugButtonComponent::getControlValue (const control::ControlAddress&) const
{
    return control::ControlValue::logic (getToggleState());
}

} // namespace maquillage
