/*
 * Paints a rotary slider from skin images: a background, an arc cut out by a mask, and a rotated
 * pointer, then a second arc and pointer when the ghost value lies elsewhere. Each value change
 * moves the ghost along, picks the normal or default-position style and opens the popover, which a
 * timer hides again. The current style is a pointer to one of two style members, so initialise
 * must set it before anything applies it.
 */
#include "maquillage/widgets/StylableDrawableRotarySliderComponent.h"

#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/TimedRepainter.h"
#include "maquillage/scripting/GuiActionManager.h"

namespace maquillage
{

StylableDrawableRotarySliderComponent::StylableDrawableRotarySliderComponent() = default;

void StylableDrawableRotarySliderComponent::initialise (const LayoutComponentStyle& style, const juce::String&,
                                                        SkinSource* newSkinSource, GuiActionManager* actionManager,
                                                        const juce::XmlElement* element)
{
    // Kept because valueChanged restyles the painters long after this call, so the source must
    // outlive that use.
    skinSource = newSkinSource;
    setSliderStyle (RotaryVerticalDrag);
    setTextBoxStyle (NoTextBox, false, 0, 0);

    if (actionManager != nullptr)
        addListener (actionManager);

    hasDefaultPositionStyle = atDefaultPosition = false;
    normalStyle = style;
    currentStyle = &normalStyle;

    forEachParam (element, [this] (const juce::XmlElement& param)
                  {
                      // Params taken by the common reader are finished here; only the rest are
                      // compared with the names below.
                      if (readCommonParam (param))
                          return;

                      const auto name = param.getStringAttribute ("name");

                      if (name == "start")
                          angles.startArcAt (param.getDoubleAttribute ("value"));
                      else if (name == "popoverHideTimeout")
                          popoverHideTimeout = juce::jmax (0, param.getIntAttribute ("value"));
                      else if (name == "defaultPositionStyleClass")
                      {
                          hasDefaultPositionStyle = true;
                          LayoutManager::getInstance().applyClasses (defaultPositionStyle, param.getStringAttribute ("value"));
                      }
                  });

    popover = Popover::fromElement (element, skinSource, actionManager);
    applyCurrentStyle (false);
}

void StylableDrawableRotarySliderComponent::applyStyle (const LayoutComponentStyle& style, SkinSource*, bool)
{
    // While the default-position style is current, the new style is only stored, and takes effect
    // once the value leaves that position.
    normalStyle = style;
    applyCurrentStyle (false);
}

void StylableDrawableRotarySliderComponent::applyCurrentStyle (bool repaintNow)
{
    const auto& style = *currentStyle;

    if (skinSource != nullptr)
    {
        backgroundPainter.applyStyle (style, skinSource, false);
        pointerPainter.applyStyle (style, skinSource, false);
        maskPainter.setImagePaths (style.buttonMask.getValue(), style.buttonMask.getValue(), skinSource, {}, {});
        maskPainter.setPlacement (juce::RectanglePlacement::centred);
    }

    // A style that sets no colour keeps the arc colour applied before it.
    if (style.color.isSet())
        arcColour = style.color.getValue();

    angles.applyStyle (style);

    if (popover != nullptr)
        popover->applyStyle (skinSource, true);

    if (repaintNow)
        requestRepaint (this);
}

void StylableDrawableRotarySliderComponent::valueChanged()
{
    // The ghost joins the real value, so it disappears until setGhostValue moves it away again.
    ghostValue = getValue();

    // lastValue is updated only after this test, so a call without a real change opens no popover.
    // Calling the timer's handler directly shows it at once and starts the hide wait in the same
    // step.
    if (popover != nullptr && getValue() != lastValue)
        timerCallback (showPopoverTimer);

    lastValue = getValue();
    // The match is exact: with a double-click return value of 0.5, a value of 0.5 takes the
    // default style and 0.51 the normal one.
    atDefaultPosition = hasDefaultPositionStyle && isDoubleClickReturnEnabled() && getDoubleClickReturnValue() == getValue();
    const auto* wanted = atDefaultPosition ? &defaultPositionStyle : &normalStyle;

    // Comparing pointers restyles the painters only when the value enters or leaves the default
    // position, not at every step of a drag.
    if (wanted != currentStyle)
    {
        currentStyle = wanted;
        applyCurrentStyle (false);
    }

    requestRepaint (this);
}

void StylableDrawableRotarySliderComponent::setGhostValue (double value)
{
    const auto v = constrained (value);

    if (v != ghostValue)
    {
        ghostValue = v;
        requestRepaint (this);
    }
}

void StylableDrawableRotarySliderComponent::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);

    if (popover != nullptr && popover->isShowing())
        startTimer (hidePopoverTimer, popoverHideTimeout);
}

void StylableDrawableRotarySliderComponent::timerCallback (int timerId)
{
    // These timers repeat until stopped, so stopping first makes each one fire once.
    stopTimer (timerId);

    if (popover == nullptr)
        return;

    if (timerId == hidePopoverTimer)
    {
        popover->getBox().setVisible (false);
        return;
    }

    if (getWidth() > 0 && getHeight() > 0 && isShowing() && ! popover->isShowing())
        popover->getBox().showOn (*this, nullptr, false);

    // Each change restarts the wait; a held mouse keeps the popover until it is released.
    if (! isMouseButtonDown())
        startTimer (hidePopoverTimer, popoverHideTimeout);
}

void StylableDrawableRotarySliderComponent::resized()
{
    juce::Slider::resized();

    // The cast gives all the entries one pointer type, without which the list's type could not be
    // deduced.
    for (auto* painter : { &backgroundPainter, &maskPainter, static_cast<BackgroundPainter*> (&pointerPainter) })
        painter->setSize (getWidth(), getHeight());
}

// Draws off screen at the display's scale, so the arc keeps its sharpness when scaled back into
// the bounds: a 60 by 40 widget at scale 2 uses images of 120 by 80. The lower limit of 1 keeps
// the images valid when the widget has no size.
void StylableDrawableRotarySliderComponent::paintArc (juce::Graphics& g, float angle, juce::Colour colour)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (
        getTopLevelComponent()->getScreenBounds().getCentre());
    const auto s = display != nullptr ? (float) display->scale : 1.0f;
    const auto w = juce::jmax (1, juce::roundToInt (getWidth() * s)), h = juce::jmax (1, juce::roundToInt (getHeight() * s));

    juce::Image maskImage (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics mg (maskImage);
        maskPainter.setSize (w, h);
        maskPainter.paint (mg);
        // The painter goes back to the widget's size, which resized gave it, after its use at
        // pixel size.
        maskPainter.setSize (getWidth(), getHeight());
    }

    juce::Image arc (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics ag (arc);
        ag.setColour (colour);
        // The circle's diameter is the image's diagonal, so the pie reaches the corners and the
        // mask alone shapes the arc. For 120 by 80 it is about 144.2, placed at x -12 and y -32.
        const auto d = std::sqrt ((float) (getWidth() * s * getWidth() * s + getHeight() * s * getHeight() * s));
        const auto x = (float) juce::roundToInt ((getWidth() * s - d) / 2), y = (float) juce::roundToInt ((getHeight() * s - d) / 2);
        auto origin = angles.origin;

        // An origin apart from the start takes the shorter way round: with origin 0 and angle 4,
        // the origin becomes about 6.28 and the pie spans 2.28 instead of 4. When the origin is
        // the start, the arc may exceed half a turn.
        if (angle > origin + RotaryAngles::pi && origin != angles.start)
            origin += 2 * RotaryAngles::pi;

        juce::Path pie;
        pie.addPieSegment (x, y, d, d, angle, origin, 0.0f);
        // The mask's alpha becomes the clip, so it must be set before the pie is filled.
        ag.reduceClipRegion (maskImage, {});
        ag.fillPath (pie);
    }

    g.drawImage (arc, getLocalBounds().toFloat());
}

void StylableDrawableRotarySliderComponent::paintPointer (juce::Graphics& g, float angle)
{
    pointerPainter.setActive (isMouseButtonDown());
    pointerPainter.setEnabled (isEnabled());
    pointerPainter.setMouseOver (isMouseOver());
    // Set before each paint, because the real and the ghost pointer share this painter. The turn
    // is about the widget's centre.
    pointerPainter.setTransform (juce::AffineTransform::rotation (angle, getWidth() / 2.0f, getHeight() / 2.0f));
    pointerPainter.paint (g);
}

void StylableDrawableRotarySliderComponent::paint (juce::Graphics& g)
{
    const auto angle = angles.at (proportionOf (getValue()));
    const auto over = isMouseOverOrDragging();

    if (over != backgroundPainter.isActive())
        backgroundPainter.setActive (over);

    backgroundPainter.setEnabled (isEnabled());
    backgroundPainter.setMouseOver (over);
    backgroundPainter.paint (g);

    paintArc (g, angle, arcColour);
    paintPointer (g, angle);

    const auto ghostAngle = angles.at (proportionOf (ghostValue));

    // Equal angles would only paint the ghost over the real pointer; otherwise it is drawn last,
    // on top, with a brighter arc.
    if (ghostAngle != angle)
    {
        paintArc (g, ghostAngle, arcColour.brighter (0.6f));
        paintPointer (g, ghostAngle);
    }
}

} // namespace maquillage
