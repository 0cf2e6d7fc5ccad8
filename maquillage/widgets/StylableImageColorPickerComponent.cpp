/*
 * Takes a key colour from the pixel under the mouse, from control text or from a method call,
 * gives it to the background painter and reports it. keyColour holds the current choice, which
 * report sends on and getControlValue returns as text, so each path stores it before calling
 * report. Picks by mouse report only if the painter's setter returns true, while string control
 * values report each time.
 */
#include "maquillage/widgets/StylableImageColorPickerComponent.h"

#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/widgets/WidgetParams.h"

namespace maquillage
{

StylableImageColorPickerComponent::StylableImageColorPickerComponent()
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    setInterceptsMouseClicks (true, true);
    setPaintingIsUnclipped (true);
    auto& painter = getBackgroundPainter();
    painter.setChromaKeyColour (keyColour);
    painter.setChromaKeyThreshold (0, 0.0f);
    painter.setChromaKeyThreshold (1, 0.5f);
    painter.setChromaKeyEnabled (true);
}

void StylableImageColorPickerComponent::initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                                                    GuiActionManager* actionManager, const juce::XmlElement* element)
{
    StylableGenericComponent::initialise (style, text, skinSource, actionManager, element);
    reporter.setText (text);
    reporter.addListener (actionManager);
}

void StylableImageColorPickerComponent::report (bool notify)
{
    reporter.report (keyColour, notify);
    repaint();
}

void StylableImageColorPickerComponent::setKey (juce::Colour colour, bool notify)
{
    keyColour = colour;

    // A false result skips both the report and the repaint, although keyColour is already stored.
    if (getBackgroundPainter().setChromaKeyColour (colour))
        report (notify);
}

void StylableImageColorPickerComponent::setControlValue (const control::ControlAddress& address, const control::ControlValue& value)
{
    if (! value.isString())
    {
        StylableGenericComponent::setControlValue (address, value);
        return;
    }

    const auto* text = value.getString();
    keyColour = juce::Colour::fromString (text != nullptr ? *text : juce::String());
    getBackgroundPainter().setChromaKeyColour (keyColour);
    report (true);
}

control::ControlValue StylableImageColorPickerComponent::getControlValue (const control::ControlAddress&) const
{
    return control::ControlValue::string (keyColour.toString());
}

void StylableImageColorPickerComponent::invokeMethod (const juce::String& method, const juce::String& argument)
{
    // The two names share one path and differ only in the notify flag that reaches the reporter.
    if (method == "setKeyColour" || method == "setKeyColourWithoutNotifying")
        setKey (juce::Colour::fromString (argument), method == "setKeyColour");
    else if (method == "setKeyParam0" || method == "setKeyParam1")
        if (getBackgroundPainter().setChromaKeyThreshold (method == "setKeyParam0" ? 0 : 1, readWidgetFloat (argument)))
            report (true);
}

void StylableImageColorPickerComponent::mouseDown (const juce::MouseEvent& e)
{
    mouseDrag (e);
}

void StylableImageColorPickerComponent::mouseDrag (const juce::MouseEvent& e)
{
    // The colour the user sees where the key is off: the image's own pixel.
    auto& painter = getBackgroundPainter();
    // Keying must be off for the snapshot, or pixels already keyed out would not show their own
    // colour. It goes back on before setKey can ask for a repaint.
    painter.setChromaKeyEnabled (false);
    const auto snapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    painter.setChromaKeyEnabled (true);
    const auto point = e.getPosition();

    // A drag can leave the component; such positions keep the current key. At scale 1.0 one
    // snapshot pixel matches one component coordinate.
    if (snapshot.getBounds().contains (point))
        setKey (snapshot.getPixelAt (point.x, point.y), true);
}

} // namespace maquillage
