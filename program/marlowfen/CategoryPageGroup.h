#pragma once

#include "services/settings/SettingsGroup.h"

namespace settings
{
class SettingsManager;
}

namespace marlowfen_program
{

/** A preferences page made of the visible settings of some categories, one after the other: the
    "General" page lists the general and display settings, the "Video" page the video settings.
    Available when any of those settings is visible. Message thread. */
class CategoryPageGroup : public settings::SettingsGroup
{
public:
    CategoryPageGroup (const juce::String& name, settings::SettingsManager& manager, juce::StringArray categories);

    std::unique_ptr<juce::Component> createComponent() override;
    bool isAvailable() const override;

private:
    settings::SettingsManager& manager;
    juce::StringArray categories;
};

} // namespace marlowfen_program
