#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace remote_media
{

/** A text button of the sites' forms that clicks on Return; every other key goes on to the parent,
    so Tab moves the focus on. */
class TraversableTextButton : public juce::TextButton
{
public:
    TraversableTextButton (const juce::String& buttonName, const juce::String& toolTip)
        : juce::TextButton (buttonName, toolTip) {}

    bool keyPressed (const juce::KeyPress& key) override;
};

} // namespace remote_media
