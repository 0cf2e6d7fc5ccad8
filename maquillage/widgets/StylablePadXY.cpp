/*
 * Turns the place of a pin inside a pad into two values, and incoming values back into a place. A
 * drag moves the button, the pad hears of it in componentMovedOrResized and sets the two hidden
 * sliders, whose listener is the action manager. In the other direction setControlValue calls
 * placePinX or placePinY, which raise isPlacingButton so that the move is not read as a new value.
 * Both directions share the geometry of spanOf. Nothing of this works until initialise has built
 * the pin, so the mouse and resize handlers ask hasPin first.
 */
#include "maquillage/widgets/StylablePadXY.h"

#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/widgets/WidgetParams.h"

namespace maquillage
{
namespace
{

// Separators inside double quotes do not split, and the quotes stay in the parts.
juce::StringArray split (const juce::String& text, const char* separator)
{
    juce::StringArray parts;
    parts.addTokens (text, separator, "\"");
    return parts;
}

/** A relative size is that percentage of the whole. */
int sizeFrom (const LayoutPosition& size, int whole)
{
    // Widened to 64 bits so that the product cannot overflow; the division drops the fraction, so
    // 25 percent of 150 is 37.
    return size.isRelative() ? (int) ((juce::int64) size.getValue() * whole / 100) : size.getValue();
}

} // namespace

//==================================================================================================

StylablePadXY::PadButton::PadButton()
{
    setInterceptsMouseClicks (true, true);
}

// The base class handles the press as a button click first; the dragger then notes where the pin
// was gripped, which mouseDrag needs to keep that point under the mouse.
void StylablePadXY::PadButton::mouseDown (const juce::MouseEvent& e)
{
    StylableImageButtonComponent::mouseDown (e);
    dragger.startDraggingComponent (this, e);
}

void StylablePadXY::PadButton::mouseDrag (const juce::MouseEvent& e)
{
    StylableImageButtonComponent::mouseDrag (e);
    dragger.dragComponent (this, e, &constrainer);
}

// A double click on the pin counts as one on the pad, with the position translated to the pad's
// coordinates.
void StylablePadXY::PadButton::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (ownerPad != nullptr)
        ownerPad->mouseDoubleClick (e.getEventRelativeTo (ownerPad));
}

// Recomputes how many pixels must stay visible when the pin is dragged over an edge: a pin 40 wide
// at 0.25 keeps 10. The arguments run top, left, bottom, right, so the height's share comes first.
// This is the same rounding as the inside part in spanOf, so drags end where the values reach 0
// and 1.
void StylablePadXY::PadButton::resized()
{
    const auto a = juce::roundToInt (getWidth() * onScreenMinimumProportion);
    const auto b = juce::roundToInt (getHeight() * onScreenMinimumProportion);
    constrainer.setMinimumOnscreenAmounts (b, a, b, a);
    StylableImageButtonComponent::resized();
}

//==================================================================================================

StylablePadXY::ValueSlider::ValueSlider()
{
    // The step means that values are sent rounded to thousandths.
    setRange (0.0, 1.0, 0.001);
}

control::ControlValue StylablePadXY::ValueSlider::getControlValue (const control::ControlAddress&) const
{
    return control::ControlValue::normal (getValue());
}

void StylablePadXY::ValueSlider::setControlValue (const control::ControlAddress&, const control::ControlValue& value)
{
    if (value.isNormal() && std::isfinite (value.getNormal()))
        setValue (value.getNormal(), juce::dontSendNotification);
}

//==================================================================================================

StylablePadXY::StylablePadXY()
{
    setInterceptsMouseClicks (true, true);
    // The holder covers the whole pad, so it must let clicks beside the pin fall through to the
    // pad, which then moves the pin there.
    buttonHolder.setInterceptsMouseClicks (false, true);
    setPaintingIsUnclipped (true);
}

// Cuts the links to the members before they are destroyed, so that the button no longer has a
// half-destroyed pad as its listener.
StylablePadXY::~StylablePadXY()
{
    button.removeComponentListener (this);
    buttonHolder.detachHostedComponent();
}

void StylablePadXY::initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                                GuiActionManager* actionManager, const juce::XmlElement* element)
{
    StylableGenericComponent::initialise (style, text, skinSource, actionManager, element);
    button.ownerPad = this;

    if (element == nullptr)
        return;

    readParams (*element);
    StylableGenericComponent::applyStyle (style, skinSource, false);

    // Only the first child is looked at: a "pad-pin" placed after a param is not built, and the
    // pad stays without a pin.
    if (auto* pinElement = element->getFirstChildElement(); pinElement != nullptr && pinElement->hasTagName ("pad-pin"))
        buildPin (*element, *pinElement, skinSource, actionManager);
}

void StylablePadXY::readParams (const juce::XmlElement& element)
{
    forEachWidgetParam (&element, [this] (const juce::String& name, const juce::String& value)
                        {
                            if (name == "onScreenMinimumProportion")
                            {
                                const auto p = readWidgetNumber (value);
                                onScreenMinimumProportion = std::isfinite (p) ? juce::jlimit (0.0, 1.0, p) : 0.0;
                            }
                            else if (name == "defaultPosition")
                            {
                                const auto parts = split (value, ",");

                                // Leaves the lambda, not the loop: a malformed pair keeps the -1
                                // that stands for no default, and the next param is still read.
                                if (parts.size() != 2)
                                    return;

                                const auto x = readWidgetNumber (parts[0]), y = readWidgetNumber (parts[1]);

                                if (std::isfinite (x) && std::isfinite (y))
                                {
                                    defaultX = juce::jlimit (0.0, 1.0, x);
                                    defaultY = juce::jlimit (0.0, 1.0, y);
                                }
                            }
                        });
}

void StylablePadXY::buildPin (const juce::XmlElement& element, const juce::XmlElement& pinElement, SkinSource* skinSource,
                              GuiActionManager* actionManager)
{
    // Must precede the first sizing of the button, whose resized works out its drag limits from
    // this copy.
    button.onScreenMinimumProportion = onScreenMinimumProportion;
    const auto* firstNode = pinElement.getFirstChildElement();
    const auto pinText = firstNode != nullptr && firstNode->isTextElement() ? firstNode->getText() : juce::String();
    LayoutManager::getInstance().applyClasses (buttonStyle, pinElement.getStringAttribute ("class"));
    button.setComponentID (pinElement.getStringAttribute ("id"));
    button.initialise (buttonStyle, pinText, skinSource, nullptr, &pinElement);
    button.addComponentListener (this);

    buttonHolder.setName ("fakeButtonParent");
    buttonHolder.controlAddresses.add (element.getStringAttribute ("controlAddressIn"));
    buttonHolder.leftMouseUpAddressOut = element.getStringAttribute ("onLeftMouseUpControlAddressOut");
    buttonHolder.leftMouseDownAddressOut = element.getStringAttribute ("onLeftMouseDownControlAddressOut");
    buttonHolder.setHostedComponent (&button);
    LayoutManager::getInstance().registerComponent (&buttonHolder);
    addAndMakeVisible (buttonHolder);
    buttonHolder.setInterceptsMouseClicks (false, true);

    // A press of the pin is a button click for the action manager, as any skin button's is.
    if (actionManager != nullptr)
    {
        // The button was initialised without an action manager and is connected here, together
        // with its holder.
        button.juce::Button::addListener (actionManager);
        buttonHolder.addListener (actionManager);
    }

    if (element.hasAttribute ("onValueChangedControlAddressOut"))
        wireSliders (element, actionManager);
}

// Both attributes must hold exactly two addresses, X first: "a;b" gives a to X and b to Y. With
// any other number nothing is wired, so the pin can still be dragged but no value goes out or
// comes in. The sliders are added as hidden children of holders that are not placed in the pad.
void StylablePadXY::wireSliders (const juce::XmlElement& element, GuiActionManager* actionManager)
{
    const auto outputs = split (element.getStringAttribute ("onValueChangedControlAddressOut"), ";");
    const auto inputs = split (element.getStringAttribute ("controlAddressIn"), ";");

    if (outputs.size() != 2 || inputs.size() != 2)
        return;

    xHolder.setName ("fakeXSliderParent");
    yHolder.setName ("fakeYSliderParent");
    xHolder.valueChangedAddressesOut.add (outputs[0]);
    yHolder.valueChangedAddressesOut.add (outputs[1]);
    xHolder.controlAddresses.add (inputs[0]);
    yHolder.controlAddresses.add (inputs[1]);

    for (auto* slider : { &xSlider, &ySlider })
        if (actionManager != nullptr)
            slider->addListener (actionManager);

    xHolder.addChildComponent (xSlider);
    yHolder.addChildComponent (ySlider);
    xHolder.setHostedComponent (&xSlider);
    yHolder.setHostedComponent (&ySlider);
    LayoutManager::getInstance().registerComponent (&xHolder);
    LayoutManager::getInstance().registerComponent (&yHolder);
}

// Needs a built pin, as the addresses handed on are the ones buildPin stored in the pin's holder.
void StylablePadXY::parentHierarchyChanged()
{
    // Clicks on the pad itself report through the pad's own holder, as clicks on the pin do.
    if (auto* holder = dynamic_cast<LayoutComponent*> (getParentComponent()); holder != nullptr && hasPin())
    {
        holder->leftMouseUpAddressOut = buttonHolder.leftMouseUpAddressOut;
        holder->leftMouseDownAddressOut = buttonHolder.leftMouseDownAddressOut;
    }
}

void StylablePadXY::setControlValue (const control::ControlAddress& address, const control::ControlValue& value)
{
    if (! value.isNormal())
        return;

    const auto text = address.toString();

    // Addresses are compared as text, and X is tried first, so one address used for both axes
    // moves X only. Y is turned over because values count from the bottom and pixels from the top:
    // 0.25 places the pin at 0.75 of the way down.
    if (xHolder.controlAddresses.size() > 0 && text == xHolder.controlAddresses[0])
        placePinX (value.getNormal());
    else if (yHolder.controlAddresses.size() > 0 && text == yHolder.controlAddresses[0])
        placePinY (1.0 - value.getNormal());
}

// Answers for the output addresses, whereas setControlValue listens to the input ones; an unknown
// address gets an empty value.
control::ControlValue StylablePadXY::getControlValue (const control::ControlAddress& address) const
{
    const auto text = address.toString();

    if (xHolder.valueChangedAddressesOut.size() > 0 && text == xHolder.valueChangedAddressesOut[0])
        return control::ControlValue::normal (xSlider.getValue());

    if (yHolder.valueChangedAddressesOut.size() > 0 && text == yHolder.valueChangedAddressesOut[0])
        return control::ControlValue::normal (ySlider.getValue());

    return {};
}

// A pin of 40 at 0.25 has 10 inside and 30 outside, so in a pad 200 wide its left edge runs from
// -30 to 190, a range of 220.
StylablePadXY::Span StylablePadXY::spanOf (int pinSize) const
{
    const auto p = onScreenMinimumProportion;
    return { juce::roundToInt (pinSize * p), juce::roundToInt ((1.0 - p) * pinSize) };
}

void StylablePadXY::componentMovedOrResized (juce::Component& component, bool wasMoved, bool)
{
    if (&component != &button || ! wasMoved || isPlacingButton)
        return;

    // Sent at once: told later, the value sent would be what the slider holds then, and an incoming
    // state set in between (silently, as incoming states are) took the place of the user's.
    const auto notification = isMouseButtonDown() || button.isMouseButtonDown() ? juce::sendNotificationSync : juce::dontSendNotification;
    const auto across = spanOf (button.getWidth()), down = spanOf (button.getHeight());
    const auto xRange = across.outside - across.inside + getWidth();
    const auto yRange = down.outside - down.inside + getHeight();

    // A pad or pin without a size has no position to tell: nothing rather than NaN.
    if (xRange <= 0 || yRange <= 0)
        return;

    // With those figures a left edge at 80 gives (80 + 30) / 220 = 0.5.
    const auto x = (double) (button.getX() + across.outside) / xRange;
    const auto y = 1.0 - (double) (button.getY() + down.outside) / yRange;
    xSlider.setValue (juce::jlimit (0.0, 1.0, x), notification);
    ySlider.setValue (juce::jlimit (0.0, 1.0, y), notification);
}

void StylablePadXY::placePinX (double proportion)
{
    if (! std::isfinite (proportion))
        return;

    const auto span = spanOf (button.getWidth());
    const juce::ScopedValueSetter<bool> placing (isPlacingButton, true);
    // The inverse of the sum in componentMovedOrResized: 220 * 0.5 - 30 = 80. The proportion is
    // kept for resized, which places the pin from it.
    button.setTopLeftPosition (juce::roundToInt ((getWidth() - span.inside + span.outside) * proportion - span.outside), button.getY());
    xProportion = proportion;
}

void StylablePadXY::placePinY (double proportion)
{
    if (! std::isfinite (proportion))
        return;

    const auto span = spanOf (button.getHeight());
    const juce::ScopedValueSetter<bool> placing (isPlacingButton, true);
    button.setTopLeftPosition (button.getX(), juce::roundToInt ((getHeight() - span.inside + span.outside) * proportion - span.outside));
    yProportion = proportion;
}

// Leaves isPlacingButton alone on purpose: the move updates the sliders. After a press on the pad
// listeners are told; after a resize with no mouse button held they are not.
void StylablePadXY::centrePinOn (juce::Point<int> centre)
{
    button.setCentrePosition (centre);
}

void StylablePadXY::resized()
{
    {
        // The holder stretches its widget over itself: the pin's place is set just below.
        const juce::ScopedValueSetter<bool> placing (isPlacingButton, true);
        buttonHolder.setBounds (getLocalBounds());
    }

    StylableGenericComponent::resized();

    if (! hasPin())
        return;

    // The size comes first because centring depends on it; a change of size alone is ignored by
    // componentMovedOrResized.
    button.setSize (sizeFrom (buttonStyle.width, getWidth()), sizeFrom (buttonStyle.height, getHeight()));
    centrePinOn ({ juce::roundToInt (getWidth() * xProportion), juce::roundToInt (getHeight() * yProportion) });
}

void StylablePadXY::mouseDown (const juce::MouseEvent& e)
{
    if (! hasPin())
        return;

    // The pin has to move before the press is passed on, since the event is translated to its new
    // position: the dragger then grips it at its centre and a following drag does not jump.
    centrePinOn (e.getPosition());
    button.mouseDown (e.getEventRelativeTo (&button));
}

void StylablePadXY::mouseDrag (const juce::MouseEvent& e)
{
    if (hasPin())
        button.mouseDrag (e.getEventRelativeTo (&button));
}

void StylablePadXY::mouseUp (const juce::MouseEvent& e)
{
    if (hasPin())
        button.mouseUp (e.getEventRelativeTo (&button));
}

// Sends the defaults through the sliders and does not move the pin itself; that happens when a
// value comes in through setControlValue. Stored defaults lie within 0..1, so -1 cannot be
// mistaken for one.
void StylablePadXY::mouseDoubleClick (const juce::MouseEvent&)
{
    if (defaultX != -1.0)
        xSlider.setValue (defaultX, juce::sendNotificationSync);

    if (defaultY != -1.0)
        ySlider.setValue (defaultY, juce::sendNotificationSync);
}

} // namespace maquillage
