#pragma once

#include "services/babylon/LocalisationListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace babylon
{

/** A juce::ToggleButton whose name is its English text; it shows the translation, again after every
    change of language. */
class LocalisedToggleButton : public juce::ToggleButton,
                               private LocalisationListener
{
public:
    explicit LocalisedToggleButton (const juce::String& text);

private:
    void languageChanged() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalisedToggleButton)
};

} // namespace babylon
