#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace maquillage
{

/** The font height row of the property panel: a slider from -1 (the style's "unset" height) to
    250 that keeps its own value; a new value, dragged or set, ends in a change message. Message
    thread only. */
class ComponentFontSizeProperty : public juce::SliderPropertyComponent,
                                  public juce::ChangeBroadcaster,
                                  private LiveInstanceCount<ComponentFontSizeProperty>
{
public:
    explicit ComponentFontSizeProperty (const juce::String& name)
        : juce::SliderPropertyComponent (name, -1.0, 250.0, 1.0, 0.3, false)
    {
    }

    /** Values are kept within the slider's range; the same value again, or no number at all,
        changes nothing and sends nothing. */
    void setValue (double newValue) override
    {
        if (! std::isfinite (newValue))
            return;

        newValue = juce::jlimit (-1.0, 250.0, newValue);

        if (newValue == value)
            return;

        value = newValue;
        refresh();
        sendChangeMessage();
    }

    double getValue() const override { return value; }

private:
    double value = 0.0;
};

} // namespace maquillage
