/*
 * Holds the options of a file or folder chooser and builds the component that shows it. The
 * component reads the options from this editor while it is being constructed.
 */
#include "services/settings/FilePropertyEditor.h"

#include "services/settings/FilePropertyEditorComponent.h"

namespace settings
{

FilePropertyEditor::FilePropertyEditor (bool directory, const juce::String& browseText, const juce::String& chooserTitle,
                                        const juce::String& pattern)
    : isDirectory (directory), browseButtonText (browseText), title (chooserTitle), wildcard (pattern)
{
}

bool FilePropertyEditor::accepts (const PropertyValue& value) const
{
    // The path is stored as text, so number settings are turned down.
    return value.isString();
}

std::unique_ptr<juce::Component> FilePropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<FilePropertyEditorComponent> (value, *this);
}

} // namespace settings
