#pragma once

#include "services/settings/PropertyEditor.h"

namespace settings
{

/** A file or folder chooser with an editable path, for String settings that hold a full path. */
class FilePropertyEditor : public PropertyEditor
{
public:
    FilePropertyEditor (bool isDirectory, const juce::String& browseButtonText, const juce::String& title,
                        const juce::String& wildcard);

    PropertyEditor* clone() const override { return new FilePropertyEditor (*this); }
    bool accepts (const PropertyValue& value) const override;
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

    bool isForDirectory() const noexcept                { return isDirectory; }
    const juce::String& getBrowseButtonText() const noexcept { return browseButtonText; }
    const juce::String& getWildcard() const noexcept    { return wildcard; }

private:
    bool isDirectory;
    juce::String browseButtonText, title, wildcard;

    JUCE_LEAK_DETECTOR (FilePropertyEditor)
};

} // namespace settings
