#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace remote_media
{

/** A text editor of the sites' forms in which Tab moves the keyboard focus to the next sibling
    (Shift+Tab to the previous one) instead of being typed. */
class TraversableTextEditor : public juce::TextEditor
{
public:
    explicit TraversableTextEditor (const juce::String& componentName = {}, juce::juce_wchar passwordCharacter = 0)
        : juce::TextEditor (componentName, passwordCharacter) {}

    bool keyPressed (const juce::KeyPress& key) override;
};

} // namespace remote_media
