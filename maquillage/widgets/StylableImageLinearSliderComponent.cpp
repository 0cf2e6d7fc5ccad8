#include "maquillage/widgets/StylableImageLinearSliderComponent.h"

#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/TimedRepainter.h"
#include "maquillage/scripting/GuiActionManager.h"

namespace maquillage
{

using control::ControlValue;

/** A value set on another thread, with how listeners should hear of it. */
struct StylableImageLinearSliderComponent::ValueMessage : public vice::MessageListener::Message
{
    ValueMessage (double v, juce::NotificationType n) : value (v), notification (n) {}
    double value;
    juce::NotificationType notification;
};

StylableImageLinearSliderComponent::StylableImageLinearSliderComponent()
{
    setPaintingIsUnclipped (true);
    setRange (0.0, 1.0, 0.001);
}

StylableImageLinearSliderComponent::~StylableImageLinearSliderComponent() = default;

void StylableImageLinearSliderComponent::initialise (const LayoutComponentStyle& style, const juce::String&,
                                                     SkinSource* newSkinSource, GuiActionManager* actionManager,
                                                     const juce::XmlElement* element)
{
    skinSource = newSkinSource;

    if (element != nullptr)
        setSliderStyle (element->getTagName() == "slider-vertical" ? LinearVertical : LinearHorizontal);

    setTextBoxStyle (NoTextBox, false, 0, 0);

    if (actionManager != nullptr)
        addListener (actionManager);

    hasDefaultPositionStyle = false;
    normalStyle = style;
    currentStyle = &normalStyle;

    if (element != nullptr)
        for (auto* param : element->getChildWithTagNameIterator ("param"))
            readParam (*param);

    applyStyle (style, skinSource, false);
}

void StylableImageLinearSliderComponent::readParam (const juce::XmlElement& param)
{
    if (! param.hasAttribute ("name") || ! param.hasAttribute ("value"))
        return;

    const auto name = param.getStringAttribute ("name");
    const auto value = param.getStringAttribute ("value");
    const auto proportion = [&value] { return juce::jlimit (0.0, 1.0, std::isfinite (value.getDoubleValue()) ? value.getDoubleValue() : 0.0); };

    if (name == "position")
    {
        const auto v = proportionOfLengthToValue (proportion());
        setDoubleClickReturnValue (true, v);
        setSliderValue (v, juce::sendNotificationAsync);
    }
    else if (name == "defaultPosition")
        setDoubleClickReturnValue (true, proportionOfLengthToValue (proportion()));
    else if (name == "defaultPositionStyleClass")
    {
        hasDefaultPositionStyle = true;
        LayoutManager::getInstance().applyClasses (defaultPositionStyle, value);
    }
    else if (name == "tooltipText")
        setTooltip (value);
    else if (name == "invert")
        invert = param.getBoolAttribute ("value");
    else if (name == "velocityBased")
    {
        setVelocityBasedMode (param.getBoolAttribute ("value"));
        auto sensitivity = getVelocitySensitivity();
        auto threshold = getVelocityThreshold();
        auto offset = getVelocityOffset();
        auto swap = getVelocityModeIsSwappable();

        for (auto* child : param.getChildIterator())
        {
            if (! child->hasAttribute ("name") || ! child->hasAttribute ("value"))
                continue;

            const auto childName = child->getStringAttribute ("name");

            if (childName == "sensitivity")
                sensitivity = child->getDoubleAttribute ("value");
            else if (childName == "threshold")
                threshold = child->getIntAttribute ("value");
            else if (childName == "offset")
                offset = child->getDoubleAttribute ("value");
            else if (childName == "userCanPressKeyToSwapMode")
                swap = child->getBoolAttribute ("value");
        }

        setVelocityModeParameters (std::isfinite (sensitivity) ? sensitivity : 1.0, juce::jmax (0, threshold),
                                   std::isfinite (offset) ? offset : 0.0, swap);
    }
    else if (name == "interval")
    {
        const auto interval = value.getDoubleValue();
        setRange (0.0, 1.0, std::isfinite (interval) && interval > 0.0 ? juce::jmin (interval, 1.0) : 0.0);
    }
}

void StylableImageLinearSliderComponent::applyStyle (const LayoutComponentStyle& style, SkinSource* newSkinSource, bool repaintNow)
{
    trackPainter.applyStyle (style, newSkinSource, false);
    backgroundColour = style.backgroundColor;
    thumbPainter.setImagePaths (style.buttonNormal.getValue(), style.buttonOver.getValue(), newSkinSource, {}, {});
    thumbPainter.setPlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop);
    paddingTop = style.paddingTop.getValue();
    paddingBottom = style.paddingBottom.getValue();
    paddingLeft = style.paddingLeft.getValue();
    paddingRight = style.paddingRight.getValue();
    resized();

    if (repaintNow)
        requestRepaint (this);
}

//==================================================================================================
// Values

void StylableImageLinearSliderComponent::setSliderValue (double value, juce::NotificationType notification)
{
    if (vice::MessageListener::isOffMessageThread())
    {
        vice::MessageListener::postMessage (this, new ValueMessage (value, notification));
        return;
    }

    setValue (sanitised (value), notification);
    valueChanged();
}

void StylableImageLinearSliderComponent::valueChanged()
{
    ghostValue = getValue();
    pickStyle();
    requestRepaint (this);
}

void StylableImageLinearSliderComponent::pickStyle()
{
    const auto* wanted = hasDefaultPositionStyle && isDoubleClickReturnEnabled() && getValue() == getDoubleClickReturnValue()
                             ? &defaultPositionStyle
                             : &normalStyle;

    if (wanted != currentStyle)
    {
        currentStyle = wanted;
        applyStyle (*currentStyle, skinSource, false);
    }
}

void StylableImageLinearSliderComponent::setGhostValue (double value)
{
    auto v = constrained (value);

    if (isThreeValue())
        v = juce::jlimit (getMinValue(), getMaxValue(), v);

    if (v != ghostValue)
    {
        ghostValue = v;
        requestRepaint (this);
    }
}

void StylableImageLinearSliderComponent::setControlValue (const control::ControlAddress&, const control::ControlValue& value)
{
    const auto n = value.getNormal();

    if (! std::isfinite (n))
        return;

    setSliderValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, invert ? 1.0 - n : n)), juce::dontSendNotification);
}

control::ControlValue StylableImageLinearSliderComponent::getControlValue (const control::ControlAddress&) const
{
    // The toolkit's conversion is not const, though it changes nothing.
    auto& self = const_cast<StylableImageLinearSliderComponent&> (*this);
    const auto p = juce::jlimit (0.0, 1.0, self.valueToProportionOfLength (getValue()));
    return ControlValue::normal (invert ? 1.0 - p : p);
}

void StylableImageLinearSliderComponent::handleMessage (const vice::MessageListener::Message& message)
{
    if (auto* valueMessage = dynamic_cast<const ValueMessage*> (&message))
        setSliderValue (valueMessage->value, valueMessage->notification);
}

//==================================================================================================
// Painting

juce::Point<int> StylableImageLinearSliderComponent::thumbPosition (double proportion) const
{
    const auto ratio = thumbPainter.getAspectRatio();

    if (isHorizontal())
    {
        const auto thumbWidth = (int) (ratio * getHeight());
        return { (int) ((getWidth() - paddingRight - paddingLeft - thumbWidth) * proportion) + paddingLeft, paddingTop };
    }

    if (isVertical())
    {
        const auto thumbHeight = ratio > 0.0 ? (int) (getWidth() / ratio) : 0;
        const auto free = getHeight() - paddingBottom - paddingTop - thumbHeight;
        return { paddingLeft, (int) (free - free * proportion) + paddingTop };
    }

    return {};
}

void StylableImageLinearSliderComponent::paintThumb (juce::Graphics& g, double proportion, float opacity)
{
    const auto over = isMouseOverOrDragging();
    thumbPainter.setActive (over);
    thumbPainter.setMouseOver (over);
    thumbPainter.setEnabled (isEnabled());
    thumbPainter.setOpacity (opacity);

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin (thumbPosition (proportion));
    thumbPainter.paint (g);
}

void StylableImageLinearSliderComponent::paint (juce::Graphics& g)
{
    if (backgroundColour.isSet())
        g.fillAll (backgroundColour.getValue());

    const auto p = valueToProportionOfLength (getValue());
    const auto ghost = valueToProportionOfLength (ghostValue);

    trackPainter.setEnabled (isEnabled());
    trackPainter.paint (g);
    paintThumb (g, p, 1.0f);

    if (ghost != p)
        paintThumb (g, ghost, 0.5f);
}

void StylableImageLinearSliderComponent::resized()
{
    juce::Slider::resized();
    trackPainter.setSize (getWidth(), getHeight());
    thumbPainter.setSize (getWidth(), getHeight());
}

} // namespace maquillage
