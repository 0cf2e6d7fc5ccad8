#pragma once

#include "services/settings/PropertyEditor.h"

namespace settings
{

/** Chooses the camera of an int setting with a settings::CameraPreviewEditorComponent. */
class CameraPropertyEditor : public PropertyEditor
{
public:
    PropertyEditor* clone() const override { return new CameraPropertyEditor (*this); }
    bool accepts (const PropertyValue&) const override { return true; }
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;
    bool isLargeEditor() const override { return true; }
    int getPreferredHeight() const override { return 320; }
};

} // namespace settings
