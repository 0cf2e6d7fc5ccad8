/*
 * Shows a path setting in a JUCE filename chooser and stores the full path when the user changes
 * it. Updates from the value are silent, while changes in the chooser come in through the listener
 * callback.
 */
#include "services/settings/FilePropertyEditorComponent.h"

#include "services/settings/FilePropertyEditor.h"

namespace settings
{

FilePropertyEditorComponent::FilePropertyEditorComponent (PropertyValue& v, const FilePropertyEditor& editor)
    : PropertyComponent (v, chooser),
      chooser ("peakDirectory", {}, true, editor.isForDirectory(), false, editor.getWildcard(), {}, {})
{
    chooser.setBrowseButtonText (editor.getBrowseButtonText());
    addAndMakeVisible (chooser);
    takeEnabledFlag();
    refreshFromValue();
    chooser.addListener (this);
}

FilePropertyEditorComponent::~FilePropertyEditorComponent()
{
    chooser.removeListener (this);
}

void FilePropertyEditorComponent::resized()
{
    constexpr int chooserHeight = 25;

    // With a height of 40 the chooser starts at (40 - 25) / 2 = 7; a lower component gives it all
    // its space.
    if (getHeight() > chooserHeight)
        chooser.setBounds (0, (getHeight() - chooserHeight) / 2, getWidth(), chooserHeight);
    else
        chooser.setBounds (getLocalBounds());
}

void FilePropertyEditorComponent::refreshFromValue()
{
    lastPath = value.getString();

    // Only an absolute path names a file; any other text shows as no file.
    const auto file = juce::File::isAbsolutePath (lastPath) ? juce::File (lastPath) : juce::File();
    chooser.setCurrentFile (file, false, juce::dontSendNotification);
    chooser.setDefaultBrowseTarget (file);
}

void FilePropertyEditorComponent::filenameComponentChanged (juce::FilenameComponent*)
{
    value.setString (chooser.getCurrentFile().getFullPathName());
    // Also moves the starting place of the next browse to the new file.
    refreshFromValue();
}

} // namespace settings
