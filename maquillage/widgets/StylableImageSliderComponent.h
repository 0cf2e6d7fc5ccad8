#pragma once

#include "base/vice/MessageListener.h"
#include "maquillage/layout/ComponentAdditionalBehaviour.h"

namespace maquillage
{

/** The base of the skin's sliders: a toolkit slider that is a skin widget, shows a ghost position
    (where a hardware controller in take-over stands) and never takes a value that is not a number
    or lies outside its range, whatever drag, wheel or caller offers it. Its control value is the
    Normal proportion of its length. Message thread; values set on other threads are posted there. */
class StylableImageSliderComponent : public juce::Slider, public ComponentAdditionalBehaviour, private vice::MessageListener
{
public:
    StylableImageSliderComponent();

    virtual void setGhostValue (double value) = 0;
    virtual double getGhostValue() const = 0;

    /** The one entry for values from callers: any thread; elsewhere it is posted to the message
        thread, where the value (held to the range) is set and valueChanged runs. */
    void setSliderValue (double value, juce::NotificationType notification);

    /** Every value the slider's own drag and wheel handling proposes passes here: a value that is
        not finite keeps the current value, others are held to the range. */
    double snapValue (double attemptedValue, DragMode mode) override;

    /** The value held to the range, or the current value when it is not finite. */
    double sanitised (double value) const;

    /** The value held to the range and snapped to the interval, as the slider keeps its own. */
    double constrained (double value) const;

    /** The value as a proportion of the length, held to 0..1. */
    double proportionOf (double value) const;

    bool interceptsMouseClicks() const override { return true; }
    void setControlValue (const control::ControlAddress&, const control::ControlValue& value) override;
    control::ControlValue getControlValue (const control::ControlAddress&) const override;

protected:
    /** Reads "position", "defaultPosition", "tooltipText" and "velocityBased"; false for others. */
    bool readCommonParam (const juce::XmlElement& param);

    /** Called on the caller's thread before a value is posted to the message thread. */
    virtual void valuePosted (double) {}

    /** Whether setControlValue reads the proportion the other way round. */
    virtual bool isInverted() const { return false; }

    /** Calls every param child with a name and a value. */
    template <typename Read>
    static void forEachParam (const juce::XmlElement* element, Read read)
    {
        if (element != nullptr)
            for (auto* param : element->getChildWithTagNameIterator ("param"))
                if (param->hasAttribute ("name") && param->hasAttribute ("value"))
                    read (*param);
    }

private:
    struct ValueMessage;
    void handleMessage (const vice::MessageListener::Message& message) override;
    void readVelocityParams (const juce::XmlElement& param);
};

} // namespace maquillage
