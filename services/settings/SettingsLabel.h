#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace settings
{

/** The bold label of a row on a settings page. */
class SettingsLabel : public juce::Label
{
public:
    SettingsLabel (const juce::String& name, const juce::String& text);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsLabel)
};

} // namespace settings
