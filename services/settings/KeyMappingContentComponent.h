#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

namespace settings
{

/** The page of the default keyboard group: the key-mapping editor with its reset button, inset by 15. */
class KeyMappingContentComponent : public juce::Component
{
public:
    explicit KeyMappingContentComponent (juce::KeyPressMappingSet& mappings);

    juce::KeyMappingEditorComponent& getEditor() noexcept { return editor; }

    void resized() override;

private:
    juce::KeyMappingEditorComponent editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyMappingContentComponent)
};

} // namespace settings
