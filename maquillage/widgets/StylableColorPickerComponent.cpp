/*
 * Wraps a juce::ColourSelector as a skin widget whose value is a colour written as hexadecimal
 * ARGB text. initialise creates the selector, so the other methods check for null and do little or
 * nothing before that. Colour changes come back through changeListenerCallback, which passes them
 * to the reporter and so to its listeners.
 */
#include "maquillage/widgets/StylableColorPickerComponent.h"

#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/TimedRepainter.h"
#include "maquillage/scripting/GuiActionManager.h"

namespace maquillage
{
namespace
{

// An unknown name gives 0, which leaves the flags unchanged when initialise combines them with a
// bitwise or.
int selectorFlagOf (const juce::String& name)
{
    if (name == "showAlphaChannel")
        return juce::ColourSelector::showAlphaChannel;
    if (name == "showColourAtTop")
        return juce::ColourSelector::showColourAtTop;
    if (name == "showSliders")
        return juce::ColourSelector::showSliders;
    if (name == "showColourspace")
        return juce::ColourSelector::showColourspace;
    return 0;
}

} // namespace

StylableColorPickerComponent::StylableColorPickerComponent()
{
    setPaintingIsUnclipped (true);
}

StylableColorPickerComponent::~StylableColorPickerComponent()
{
    if (selector != nullptr)
        selector->removeChangeListener (this);

}

void StylableColorPickerComponent::applyStyle (const LayoutComponentStyle& style, SkinSource*, bool repaintNow)
{
    // A colour the style leaves unset keeps its earlier value, so a later style can change one
    // colour without resetting the other.
    if (style.backgroundColor.isSet())
        backgroundColour = style.backgroundColor;

    if (style.color.isSet())
        labelColour = style.color;

    applySelectorColours();

    if (repaintNow)
        requestRepaint (this);
}

void StylableColorPickerComponent::applySelectorColours()
{
    // Colours set on the selector override the inherited look-and-feel's, which it keeps for the rest.
    if (selector == nullptr)
        return;

    if (backgroundColour.isSet())
        selector->setColour (juce::ColourSelector::backgroundColourId, backgroundColour.getValue());

    if (labelColour.isSet())
        selector->setColour (juce::ColourSelector::labelTextColourId, labelColour.getValue());
}

void StylableColorPickerComponent::initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                                               GuiActionManager* actionManager, const juce::XmlElement* element)
{
    // The selector does not exist yet, so this only stores the colours; applySelectorColours is
    // called again once it has been created.
    applyStyle (style, skinSource, false);
    auto flags = 0;

    if (element != nullptr)
        for (auto* param : element->getChildWithTagNameIterator ("param"))
            if (param->hasAttribute ("name"))
                flags |= selectorFlagOf (param->getStringAttribute ("name"));

    // Without a recognised param the selector gets a default set of parts and an edge gap of 4;
    // with one, just the named parts and no edge gap.
    selector = flags != 0 ? std::make_unique<juce::ColourSelector> (flags, 0, 7) : std::make_unique<juce::ColourSelector> (15, 4, 7);
    applySelectorColours();
    // The starting colour is set before the listener is added, so it is not reported as a change.
    selector->setCurrentColour (juce::Colour::fromString (text), juce::sendNotification);
    reporter.setText (text);
    selector->addChangeListener (this);
    reporter.addListener (actionManager);
    addAndMakeVisible (*selector);
    // The widget may have received its bounds before the selector existed, so the selector is
    // fitted to them now.
    resized();
}

void StylableColorPickerComponent::setControlValue (const control::ControlAddress&, const control::ControlValue& value)
{
    if (! value.isString() || selector == nullptr)
        return;

    const auto* text = value.getString();
    // The listener is attached by now, so a colour that differs from the current one is also
    // reported, just like one picked by the user.
    selector->setCurrentColour (juce::Colour::fromString (text != nullptr ? *text : juce::String()), juce::sendNotification);
}

control::ControlValue StylableColorPickerComponent::getControlValue (const control::ControlAddress&) const
{
    // The text has the form setControlValue reads, so a value can be stored and set again: opaque
    // red is "ffff0000".
    return control::ControlValue::string (selector != nullptr ? selector->getCurrentColour().toString() : juce::String());
}

void StylableColorPickerComponent::resized()
{
    if (selector != nullptr)
        selector->setBounds (getLocalBounds());
}

void StylableColorPickerComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (selector != nullptr)
        reporter.report (selector->getCurrentColour(), true);
}

} // namespace maquillage
