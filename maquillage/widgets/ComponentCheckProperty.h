#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** A property-panel row with a check box over a value the row owns; every change of the value,
    a click included, ends in a change message. Message thread only. */
class ComponentCheckProperty : public juce::BooleanPropertyComponent,
                               public juce::ChangeBroadcaster,
                               private juce::Value::Listener,
                               private LiveInstanceCount<ComponentCheckProperty>
{
public:
    /** Takes the value over. */
    ComponentCheckProperty (std::unique_ptr<juce::Value> value, const juce::String& name, const juce::String& buttonText);
    ~ComponentCheckProperty() override;

    /** Changes the value, and so sends a change message, only when the state differs. */
    void setState (bool newState) override;
    bool getState() const override;
    const juce::String& getRowName() const noexcept { return rowName; }

    using LiveInstanceCount<ComponentCheckProperty>::getLiveInstanceCount;

private:
    void valueChanged (juce::Value&) override { sendChangeMessage(); }

    std::unique_ptr<juce::Value> value;
    juce::String rowName;
};

} // namespace maquillage
