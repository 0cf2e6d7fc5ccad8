#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** A one-line text row of the property panel that keeps its own text; a new text, typed or set,
    ends in a change message. Message thread only. */
class ComponentTextProperty : public juce::TextPropertyComponent,
                              public juce::ChangeBroadcaster,
                              private LiveInstanceCount<ComponentTextProperty>
{
public:
    ComponentTextProperty (const juce::String& name, int maximumLength)
        : juce::TextPropertyComponent (name, maximumLength, false)
    {
    }

    /** The same text again changes nothing and sends nothing. */
    void setText (const juce::String& newText) override
    {
        if (newText == text)
            return;

        text = newText;
        refresh();
        sendChangeMessage();
    }

    juce::String getText() const override { return text; }

private:
    juce::String text;
};

} // namespace maquillage
