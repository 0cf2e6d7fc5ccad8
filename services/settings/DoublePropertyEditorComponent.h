#pragma once

#include "services/settings/PropertyComponent.h"

namespace settings
{

class DoublePropertyEditor;

/** The slider of a DoublePropertyEditor: shows the value and writes the slider value (taken to the
    nearest integer for an Int setting). */
class DoublePropertyEditorComponent : public juce::Slider,
                                      public PropertyComponent
{
public:
    DoublePropertyEditorComponent (PropertyValue& value, const DoublePropertyEditor& editor);

private:
    void refreshFromValue() override;
    void valueChanged() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoublePropertyEditorComponent)
};

} // namespace settings
