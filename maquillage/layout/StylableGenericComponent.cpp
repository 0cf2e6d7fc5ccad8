/*
 * Shows a box by passing style, size, state and template values on to a background, a text and a
 * border painter, then asking for a repaint. Text arrives through setText, where it may be a
 * template, or through setValueText, where it is plain; both end in textTaken, which updates the
 * tooltip and the layout. The background image param is kept apart from the style, and applyStyle
 * lays it over each new one.
 */
#include "maquillage/layout/StylableGenericComponent.h"

#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/TimedRepainter.h"
#include "maquillage/scripting/DataSourceBase.h"

namespace maquillage
{

using control::ControlValue;

StylableGenericComponent::StylableGenericComponent()
{
    // JUCE then does not clip paint to the bounds, so the painters have to stay within the size
    // that resized gives them.
    setPaintingIsUnclipped (true);
    textPainter.setOwner (this);
}

void StylableGenericComponent::initialise (const LayoutComponentStyle& newStyle, const juce::String& newText,
                                           SkinSource* newSkinSource, GuiActionManager*, const juce::XmlElement* element)
{
    // Stored before the params are read, because a background image can load through it later,
    // when template values arrive. The pointer is not owned and has to stay valid until then.
    skinSource = newSkinSource;

    // The params go first: applyStyle needs the background image, and setText needs the units and
    // the tooltip switch.
    if (element != nullptr)
        for (auto* param : element->getChildWithTagNameIterator ("param"))
            readParam (*param);

    applyStyle (newStyle, newSkinSource, false);
    setText (newText);
}

void StylableGenericComponent::readParam (const juce::XmlElement& param)
{
    if (! param.hasAttribute ("name") || ! param.hasAttribute ("value"))
        return;

    const auto name = param.getStringAttribute ("name");
    const auto value = param.getStringAttribute ("value");

    // Unknown names are ignored. A background image without an "enabled" attribute counts as
    // enabled, and a number of places without digits reads as 0.
    if (name == "unit")
        unit = value;
    else if (name == "preunit")
        preunit = value;
    else if (name == "numberOfDecimalPlaces")
        numberOfDecimalPlaces = value.getIntValue();
    else if (name == "background-image")
        setBackgroundImageParam (value, param.getStringAttribute ("enabled", "true"));
    else if (name == "tooltipText")
        setTooltip (value);
    else if (name == "dynamicTooltipText")
        dynamicTooltipText = param.getBoolAttribute ("value");
}

void StylableGenericComponent::applyStyle (const LayoutComponentStyle& newStyle, SkinSource* newSkinSource, bool repaintNow)
{
    style = newStyle;
    widthFromText = style.width.getUnit() == LayoutPosition::text;

    // Changes this widget's own copy of the style, and has to come before the background painter
    // receives it. Only the exact text "false" switches the param off.
    if (backgroundImageValue.isNotEmpty() && backgroundImageCondition.getText() != "false")
        style.backgroundImage = backgroundImageValue.getText();

    backgroundPainter.applyStyle (style, newSkinSource, false);
    textPainter.applyStyle (style);
    textPainter.retakeText();
    borderPainter.applyStyle (style);
    updateOpaque();

    if (style.opacity.isSet())
        setAlpha (style.opacity.getValue());

    if (repaintNow)
        requestBlockRepaint();
    else
        repaint();
}

void StylableGenericComponent::updateOpaque()
{
    // JUCE does not paint what lies behind an opaque component, so the flag follows what the
    // painter says of its background.
    setOpaque (backgroundPainter.isOpaque());
}

void StylableGenericComponent::setText (const juce::String& newText)
{
    // With the preunit "+" and the unit " dB", the text "3.00" shows as "+3.00 dB".
    textPainter.setText (preunit + newText + unit, false);
    textTaken();
}

void StylableGenericComponent::setValueText (const juce::String& newText)
{
    textPainter.setPlainText (preunit + newText + unit, false);
    textTaken();
}

void StylableGenericComponent::textTaken()
{
    // Takes the painter's text, so the tooltip includes the units.
    if (dynamicTooltipText)
        setTooltip (textPainter.getText());

    // Only a change of the measured width moves the neighbours.
    if (widthFromText && textPainter.getTextWidth() != lastTextWidth)
    {
        lastTextWidth = textPainter.getTextWidth();

        // Without a LayoutComponent as direct parent there is no layout to update, but the width
        // is remembered all the same.
        if (auto* element = dynamic_cast<LayoutComponent*> (getParentComponent()))
            LayoutManager::getInstance().updateLayout (element, false, true, false, (int) juce::Time::getMillisecondCounter());
    }

    requestBlockRepaint();
}

void StylableGenericComponent::selectionChanged (DataSourceBase* source)
{
    // Also serves dataSourceChanged. A null source leaves the text as it was; an entry goes
    // through setText, so it may hold placeholders.
    if (source != nullptr)
        setText (source->getStringAt (source->getFirstSelectedIndex(), "default"));
}

void StylableGenericComponent::setControlValue (const control::ControlAddress&, const control::ControlValue& value)
{
    switch (value.getKind())
    {
        // A null string shows as an empty value between the preunit and the unit.
        case ControlValue::String: setValueText (value.getString() != nullptr ? *value.getString() : juce::String()); break;
        case ControlValue::Real:
        {
            auto text = juce::String (value.getReal(), numberOfDecimalPlaces);

            // A real number whose text came out without a point gets one: with two places, "5"
            // becomes "5.00".
            if (! text.containsChar ('.'))
                text << "." << juce::String::repeatedString ("0", juce::jmax (0, numberOfDecimalPlaces));

            setValueText (text);
            break;
        }
        case ControlValue::Integer: setValueText (juce::String (value.getInteger())); break;
        case ControlValue::Normal: setValueText (juce::String (value.getNormal(), numberOfDecimalPlaces)); break;
        // Leaves the text alone; all three painters have to switch together to show one state.
        case ControlValue::Logic:
            borderPainter.setActive (value.getLogic());
            backgroundPainter.setActive (value.getLogic());
            textPainter.setActive (value.getLogic());
            requestBlockRepaint();
            break;
        // Other kinds clear the value, though the preunit and unit still show.
        default: setValueText ({}); break;
    }
}

control::ControlValue StylableGenericComponent::getControlValue (const control::ControlAddress&) const
{
    // Gives back the displayed text whatever kind was set: a Real of 3 with the unit " dB" reads
    // as the string "3.00 dB".
    return ControlValue::string (textPainter.getText());
}

void StylableGenericComponent::setBackgroundImageParam (const juce::String& value, const juce::String& condition)
{
    // Both are stored even when nothing loads. setImage comes last in the condition below, so it
    // is not reached while a placeholder is open or the condition is "false".
    backgroundImageValue = value;
    backgroundImageCondition = condition;

    // Without placeholders the image is the style's, set by applyStyle.
    if (backgroundImageValue.hasPlaceholders() && backgroundImageValue.isResolved()
        && backgroundImageCondition.getText() != "false" && backgroundPainter.setImage (backgroundImageValue.getText(), skinSource))
        requestBlockRepaint();
}

bool StylableGenericComponent::applyTemplateArguments (const juce::StringPairArray& values)
{
    auto changed = backgroundImageValue.applyValues (values);
    // The call stands left of the || so that it runs even when the image value has already
    // changed; the text painter's call below does the same.
    changed = backgroundImageCondition.applyValues (values) || changed;

    // Hands back the template texts, since the filled-in ones would replace the placeholders with
    // this one set of values.
    if (backgroundImageValue.hasPlaceholders() || backgroundImageCondition.hasPlaceholders())
        setBackgroundImageParam (backgroundImageValue.getTemplateText(), backgroundImageCondition.getTemplateText());

    changed = textPainter.applyTemplateArguments (values) || changed;
    // The background image may just have changed, and the opaque flag with it.
    updateOpaque();

    if (changed)
        requestBlockRepaint();

    return changed;
}

bool StylableGenericComponent::hasTemplatePlaceholders() const
{
    return textPainter.hasPlaceholders() || backgroundImageValue.hasPlaceholders() || backgroundImageCondition.hasPlaceholders();
}

void StylableGenericComponent::getTemplateKeys (juce::StringArray& keys) const
{
    // Appends to what the caller already holds; a key used in both the text and the image appears
    // twice.
    keys.addArray (textPainter.getPlaceholderKeys());
    keys.addArray (backgroundImageValue.getPlaceholderKeys());
    keys.addArray (backgroundImageCondition.getPlaceholderKeys());
}

void StylableGenericComponent::setBackgroundColour (juce::String colourText)
{
    // Reaches the painter only, so getStyle still reports the style's colour; the other colour
    // setters work alike.
    backgroundPainter.setBackgroundColour (colourText);
    requestBlockRepaint();
}

void StylableGenericComponent::setBackgroundColourActive (juce::String colourText)
{
    backgroundPainter.setBackgroundColourActive (colourText);
    requestBlockRepaint();
}

void StylableGenericComponent::setBackgroundOverlayColour (juce::String colourText)
{
    backgroundPainter.setOverlayColour (colourText);
    requestBlockRepaint();
}

void StylableGenericComponent::setBackgroundOverlayColourActive (juce::String colourText)
{
    backgroundPainter.setOverlayColourActive (colourText);
    requestBlockRepaint();
}

void StylableGenericComponent::setBorderColour (juce::String colourText)
{
    borderPainter.setBorderColour (colourText);
    requestBlockRepaint();
}

void StylableGenericComponent::setBorderColourOver (juce::String colourText)
{
    borderPainter.setBorderColourOver (colourText);
    requestBlockRepaint();
}

void StylableGenericComponent::requestBlockRepaint()
{
    // Off the message thread the request is posted and carried out by handleMessage.
    if (vice::MessageListener::isOffMessageThread())
        vice::MessageListener::postMessage (this, new vice::MessageListener::Message());
    else
        requestRepaint (this);
}

void StylableGenericComponent::handleMessage (const vice::MessageListener::Message&)
{
    // The message carries no data, because the painters already hold the new state.
    requestRepaint (this);
}

void StylableGenericComponent::paint (juce::Graphics& g)
{
    // The order sets the layers: text over the background, the border on top.
    backgroundPainter.paint (g);
    textPainter.paint (g);
    borderPainter.paint (g);
}

void StylableGenericComponent::resized()
{
    // paint passes no size along, so the painters rely on the one given here.
    backgroundPainter.setSize (getWidth(), getHeight());
    borderPainter.setSize (getWidth(), getHeight());
    textPainter.setSize (getWidth(), getHeight());
}

} // namespace maquillage
