#pragma once

#include "services/babylon/LocalisationListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace babylon
{

/** A juce::TextButton whose name is its English text; it shows the translation, again after every
    change of language. */
class LocalisedTextButton : public juce::TextButton,
                             private LocalisationListener
{
public:
    explicit LocalisedTextButton (const juce::String& text);

private:
    void languageChanged() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalisedTextButton)
};

} // namespace babylon
