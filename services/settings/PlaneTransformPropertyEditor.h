#pragma once

#include "services/settings/PropertyEditor.h"

namespace settings
{

/** Edits a four-corner distortion of the video output plane, stored as text (see
    PlaneTransformEditorComponent). Takes any value; a large editor. */
class PlaneTransformPropertyEditor : public PropertyEditor
{
public:
    PlaneTransformPropertyEditor() = default;

    PropertyEditor* clone() const override { return new PlaneTransformPropertyEditor (*this); }
    bool accepts (const PropertyValue&) const override { return true; }
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;
    bool isLargeEditor() const override { return true; }
    int getPreferredHeight() const override { return 300; }

private:
    JUCE_LEAK_DETECTOR (PlaneTransformPropertyEditor)
};

} // namespace settings
