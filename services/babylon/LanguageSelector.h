#pragma once

#include "services/babylon/LocalisationListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace babylon
{

class Localisation;

/** A combo box of the registered languages by their native names, showing the current one;
    choosing an item makes that language current. */
class LanguageSelector : public juce::ComboBox,
                         private juce::ComboBox::Listener,
                         private LocalisationListener
{
public:
    explicit LanguageSelector (Localisation& localisation);
    ~LanguageSelector() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void languageChanged() override;
    void showCurrentLanguage();

    Localisation& localisation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LanguageSelector)
};

} // namespace babylon
