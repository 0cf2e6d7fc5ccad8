#pragma once

#include "services/settings/PropertyComponent.h"

namespace settings
{

class FilePropertyEditor;

/** The chooser of a FilePropertyEditor: a picked or typed file becomes the value's full path. */
class FilePropertyEditorComponent : public juce::Component,
                                    public PropertyComponent,
                                    private juce::FilenameComponentListener,
                                    public juce::SettableTooltipClient
{
public:
    FilePropertyEditorComponent (PropertyValue& value, const FilePropertyEditor& editor);
    ~FilePropertyEditorComponent() override;

    juce::FilenameComponent& getChooser() noexcept { return chooser; }

    /** Taller than 25 pixels, the chooser keeps 25 and is centred vertically. */
    void resized() override;

private:
    void refreshFromValue() override;
    void filenameComponentChanged (juce::FilenameComponent*) override;

    juce::FilenameComponent chooser;
    juce::String lastPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilePropertyEditorComponent)
};

} // namespace settings
