#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace babylon
{

/** A combo box whose owner fills it with translated item texts (and fills it again when the
    language changes). */
class LocalisedComboBox : public juce::ComboBox
{
public:
    explicit LocalisedComboBox (const juce::String& name) : juce::ComboBox (name) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalisedComboBox)
};

} // namespace babylon
