#pragma once

#include "services/babylon/LocalisationListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace babylon
{

/** A label whose component name is its English text; it shows the translation, again after every
    change of language. */
class LocalisedLabel : public juce::Label,
                       private LocalisationListener
{
public:
    explicit LocalisedLabel (const juce::String& text);

private:
    void languageChanged() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalisedLabel)
};

} // namespace babylon
