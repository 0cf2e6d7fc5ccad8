/*
 * Maps a toolkit slider's value to and from a proportion between 0 and 1, the form in which
 * controls exchange it. Both directions use the slider's own conversion, so its range and any skew
 * apply alike to values coming in and going out.
 */
#include "maquillage/widgets/StylableDebugSliderComponent.h"

#include "maquillage/scripting/GuiActionManager.h"

#include <cmath>

namespace maquillage
{

StylableDebugSliderComponent::StylableDebugSliderComponent (juce::Slider::SliderStyle style)
{
    setSliderStyle (style);
}

juce::Slider::SliderStyle StylableDebugSliderComponent::styleForTag (const juce::String& elementTag)
{
    if (elementTag == "slider-vertical")
        return juce::Slider::LinearVertical;

    if (elementTag == "slider-rotary")
        return juce::Slider::Rotary;

    // Any unknown tag ends up horizontal.
    return juce::Slider::LinearHorizontal;
}

void StylableDebugSliderComponent::applyStyle (const LayoutComponentStyle&, SkinSource*, bool repaintNow)
{
    if (repaintNow)
        repaint();
}

void StylableDebugSliderComponent::initialise (const LayoutComponentStyle& style, const juce::String&,
                                               SkinSource* source, GuiActionManager* manager,
                                               const juce::XmlElement* element)
{
    // This overrides the style given to the constructor. Without an element there is no tag to
    // match, so even a rotary variant becomes horizontal.
    setSliderStyle (styleForTag (element != nullptr ? element->getTagName() : juce::String()));
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    if (manager != nullptr)
        addListener (manager);

    applyStyle (style, source, false);
}

void StylableDebugSliderComponent::setControlValue (const control::ControlAddress&, const control::ControlValue& value)
{
    // Only a Normal value holds a proportion; the payload of other kinds is no number to read.
    if (! value.isNormal() || ! std::isfinite (value.getNormal()))
        return;

    // On a plain range of 0 to 10, 0.25 sets 2.5 and 1.2 is limited to 1, which sets 10. No
    // notification is sent, so the listeners do not echo the control's own change.
    setValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, value.getNormal())), juce::dontSendNotification);
}

control::ControlValue StylableDebugSliderComponent::getControlValue (const control::ControlAddress&) const
{
    // The toolkit's conversion only reads the slider, though it is not declared const.
    auto& slider = const_cast<StylableDebugSliderComponent&> (*this);
    return control::ControlValue::normal (slider.valueToProportionOfLength (getValue()));
}

} // namespace maquillage
