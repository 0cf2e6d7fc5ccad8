/*
 * Keeps a slider's value finite and inside its range, whichever way it arrives. Drags and wheel
 * moves are filtered in snapValue, while callers, layout params and incoming control values meet
 * in setSliderValue. That method has two paths: off the message thread it posts a ValueMessage,
 * and handleMessage calls it again on the message thread, where the value is set. Control values
 * travel as proportions of the slider's length, which isInverted can turn round in both
 * directions.
 */
#include "maquillage/widgets/StylableImageSliderComponent.h"

namespace maquillage
{

using control::ControlValue;

/** A value set on another thread, with how listeners should hear of it. */
struct StylableImageSliderComponent::ValueMessage : public vice::MessageListener::Message
{
    ValueMessage (double v, juce::NotificationType n) : value (v), notification (n) {}
    double value;
    juce::NotificationType notification;
};

StylableImageSliderComponent::StylableImageSliderComponent()
{
    setPaintingIsUnclipped (true);
    // The range must be in place before params are read, because they are proportions converted
    // with the range of that moment.
    setRange (0.0, 1.0, 0.001);
}

double StylableImageSliderComponent::sanitised (double value) const
{
    if (! std::isfinite (value))
        return getValue();

    return juce::jlimit (getMinimum(), getMaximum(), value);
}

double StylableImageSliderComponent::constrained (double value) const
{
    const auto v = sanitised (value);
    const auto interval = getInterval();

    if (interval <= 0.0)
        return v;

    // Rounds to the nearest step counted from the minimum: with range 0..1 and interval 0.25, 0.4
    // gives floor (2.1) = 2 steps, so 0.5. The last step can pass the maximum (interval 0.6 turns
    // 1.0 into 1.2), hence the second sanitised.
    return sanitised (getMinimum() + interval * std::floor ((v - getMinimum()) / interval + 0.5));
}

double StylableImageSliderComponent::proportionOf (double value) const
{
    // The toolkit's conversion is not const, though it changes nothing.
    auto& self = const_cast<StylableImageSliderComponent&> (*this);
    return juce::jlimit (0.0, 1.0, self.valueToProportionOfLength (value));
}

double StylableImageSliderComponent::snapValue (double attemptedValue, DragMode mode)
{
    return sanitised (juce::Slider::snapValue (sanitised (attemptedValue), mode));
}

void StylableImageSliderComponent::setSliderValue (double value, juce::NotificationType notification)
{
    if (vice::MessageListener::isOffMessageThread())
    {
        // The hook gets the raw value, before any range check, and an override has to be
        // thread-safe; the rotary slider stores it in an atomic.
        valuePosted (value);
        vice::MessageListener::postMessage (this, new ValueMessage (value, notification));
        return;
    }

    setValue (sanitised (value), notification);
    // Called explicitly so that it also runs when the value did not change or listeners are not to
    // be told.
    valueChanged();
}

void StylableImageSliderComponent::handleMessage (const vice::MessageListener::Message& message)
{
    if (auto* valueMessage = dynamic_cast<const ValueMessage*> (&message))
        setSliderValue (valueMessage->value, valueMessage->notification);
}

void StylableImageSliderComponent::setControlValue (const control::ControlAddress&, const control::ControlValue& value)
{
    const auto n = value.getNormal();

    if (value.getKind() != ControlValue::Normal || ! std::isfinite (n))
        return;

    // Set silently, so an incoming state is not sent out again as a user's change. Inverted, 0.25
    // becomes 0.75.
    setSliderValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, isInverted() ? 1.0 - n : n)), juce::dontSendNotification);
}

control::ControlValue StylableImageSliderComponent::getControlValue (const control::ControlAddress&) const
{
    const auto p = proportionOf (getValue());
    return ControlValue::normal (isInverted() ? 1.0 - p : p);
}

bool StylableImageSliderComponent::readCommonParam (const juce::XmlElement& param)
{
    const auto name = param.getStringAttribute ("name");
    const auto number = param.getDoubleAttribute ("value");
    const auto proportion = juce::jlimit (0.0, 1.0, std::isfinite (number) ? number : 0.0);

    if (name == "position")
    {
        // The position also becomes the double-click value, so of "position" and "defaultPosition"
        // the later one in the element decides it.
        const auto v = proportionOfLengthToValue (proportion);
        setDoubleClickReturnValue (true, v);
        setSliderValue (v, juce::sendNotificationAsync);
    }
    else if (name == "defaultPosition")
        setDoubleClickReturnValue (true, proportionOfLengthToValue (proportion));
    else if (name == "tooltipText")
        setTooltip (param.getStringAttribute ("value"));
    else if (name == "velocityBased")
        readVelocityParams (param);
    else
        return false;

    return true;
}

void StylableImageSliderComponent::readVelocityParams (const juce::XmlElement& param)
{
    setVelocityBasedMode (param.getBoolAttribute ("value"));
    // Starting from the current settings lets an absent child keep its value.
    auto sensitivity = getVelocitySensitivity();
    auto threshold = getVelocityThreshold();
    auto offset = getVelocityOffset();
    auto swap = getVelocityModeIsSwappable();

    forEachParam (&param, [&] (const juce::XmlElement& child)
                  {
                      const auto childName = child.getStringAttribute ("name");

                      if (childName == "sensitivity")
                          sensitivity = child.getDoubleAttribute ("value");
                      else if (childName == "threshold")
                          threshold = child.getIntAttribute ("value");
                      else if (childName == "offset")
                          offset = child.getDoubleAttribute ("value");
                      else if (childName == "userCanPressKeyToSwapMode")
                          swap = child.getBoolAttribute ("value");
                  });

    setVelocityModeParameters (std::isfinite (sensitivity) ? sensitivity : 1.0, juce::jmax (0, threshold),
                               std::isfinite (offset) ? offset : 0.0, swap);
}

} // namespace maquillage
