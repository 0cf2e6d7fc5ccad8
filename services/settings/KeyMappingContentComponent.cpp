#include "services/settings/KeyMappingContentComponent.h"

namespace settings
{

KeyMappingContentComponent::KeyMappingContentComponent (juce::KeyPressMappingSet& mappings)
    : editor (mappings, true)
{
    addAndMakeVisible (editor);
}

void KeyMappingContentComponent::resized()
{
    constexpr int inset = 15;
    editor.setBounds (inset, inset, juce::jmax (0, getWidth() - 2 * inset), juce::jmax (0, getHeight() - 2 * inset));
}

} // namespace settings
