#pragma once

#include "services/settings/PropertyEditor.h"

namespace settings
{

/** Edits the audio-to-video effect associations of a string setting: a frame titled "Associations"
    holding a settings::CorrespondanceListComponent, 540 by 380. */
class CorrespondanceListPropertyEditor : public PropertyEditor
{
public:
    PropertyEditor* clone() const override { return new CorrespondanceListPropertyEditor (*this); }
    bool accepts (const PropertyValue&) const override { return true; }
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;
    bool isLargeEditor() const override { return true; }
    int getPreferredHeight() const override { return 380; }
};

} // namespace settings
