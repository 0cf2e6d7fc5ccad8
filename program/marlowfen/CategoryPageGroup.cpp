/*
 * Collects the settings of several categories on one property page, in the order the categories
 * were given, and reports itself available once the manager lists one of them.
 */
#include "program/marlowfen/CategoryPageGroup.h"

#include "services/settings/PropertyPage.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_program
{

CategoryPageGroup::CategoryPageGroup (const juce::String& name, settings::SettingsManager& settingsManager,
                                      juce::StringArray pageCategories)
    : SettingsGroup (name), manager (settingsManager), categories (std::move (pageCategories))
{
}

std::unique_ptr<juce::Component> CategoryPageGroup::createComponent()
{
    auto page = std::make_unique<settings::PropertyPage>();

    for (const auto& category : categories)
        manager.createPage (category, *page);

    return page;
}

bool CategoryPageGroup::isAvailable() const
{
    juce::StringArray present;
    manager.addCategoriesTo (present);

    // One match is enough; the comparison is case-sensitive, and a group without categories is not
    // available.
    for (const auto& category : categories)
        if (present.contains (category))
            return true;

    return false;
}

} // namespace marlowfen_program
