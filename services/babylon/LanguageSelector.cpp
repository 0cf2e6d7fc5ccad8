#include "services/babylon/LanguageSelector.h"

#include "services/babylon/Languages.h"
#include "services/babylon/Localisation.h"

namespace babylon
{

LanguageSelector::LanguageSelector (Localisation& l)
    : juce::ComboBox ("LanguageSelector"), localisation (l)
{
    // Item ids are language + 1: JUCE reserves id 0 for "nothing selected".
    for (int i = 0; i < localisation.getLanguageCount(); ++i)
    {
        const auto language = localisation.getLanguageAt (i);
        addItem (languageNativeName (language), language + 1);
    }

    addListener (this);
    showCurrentLanguage();
}

LanguageSelector::~LanguageSelector()
{
    removeListener (this);
}

void LanguageSelector::comboBoxChanged (juce::ComboBox*)
{
    if (const auto id = getSelectedId(); id != 0)
        localisation.setLanguage (id - 1);
}

void LanguageSelector::languageChanged()
{
    showCurrentLanguage();
}

void LanguageSelector::showCurrentLanguage()
{
    // Selecting the current language again changes nothing, so the change message is harmless.
    setSelectedId (localisation.getCurrentLanguage() + 1);
}

} // namespace babylon
