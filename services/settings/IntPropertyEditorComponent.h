#pragma once

#include "services/settings/PropertyComponent.h"

namespace settings
{

/** The slider of an IntPropertyEditor: shows value × factor and writes slider value ÷ factor (taken
    to the nearest integer for an Int setting). */
class IntPropertyEditorComponent : public juce::Slider,
                                   public PropertyComponent,
                                   private juce::MessageListener
{
public:
    IntPropertyEditorComponent (juce::Slider::SliderStyle style, PropertyValue& value, int minimum, int maximum,
                                int doubleClickValue, double factor);

private:
    /** From another thread the refresh is posted to the message thread. */
    void refreshFromValue() override;
    void handleMessage (const juce::Message&) override;
    void valueChanged() override;

    double factor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IntPropertyEditorComponent)
};

} // namespace settings
