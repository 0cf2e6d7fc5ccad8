/*
 * Builds the autopilot page as three rows, each pairing a setting id and a label with a list
 * editor. The lists are made anew in createComponent, so a page shows the pattern names as they
 * are at that moment, while the highest pad count is fixed at construction. SettingRowsComponent
 * takes the rows over and gets the settings manager with them.
 */
#include "program/marlowfen/AutopilotSettings.h"

#include "engine/session/Autopilot.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/SettingRowsComponent.h"
#include "services/settings/ListPropertyEditor.h"

namespace marlowfen_engine
{

namespace autopilot_settings
{
    juce::StringArray speedItems()
    {
        juce::StringArray items;

        for (const auto beats : Autopilot::getAdvanceSpeeds())
            items.add (juce::String (beats) + " beats");

        return items;
    }

    juce::StringArray countItems (int count)
    {
        juce::StringArray items;

        // Counting starts at 1, so a count of 4 gives 1 to 4, and 0 gives an empty list.
        for (int i = 1; i <= count; ++i)
            items.add (juce::String (i));

        return items;
    }
} // namespace autopilot_settings

AutopilotSettings::AutopilotSettings (settings::SettingsManager& settingsManager, std::function<juce::StringArray()> names,
                                      int maxPads)
    : settings::SettingsGroup ("Autopilot"), manager (settingsManager), patternNames (std::move (names)), maxPlayingPads (maxPads)
{
}

std::unique_ptr<juce::Component> AutopilotSettings::createComponent()
{
    using Ids = MarlowfenSettingsProvider;
    std::vector<SettingRowsComponent::Row> rows;
    rows.push_back ({ Ids::autopilotPattern, "Autopilot pattern", std::make_unique<settings::ListPropertyEditor> (patternNames()) });
    rows.push_back ({ Ids::autopilotAdvanceSpeed, "Autopilot advance speed",
                      std::make_unique<settings::ListPropertyEditor> (autopilot_settings::speedItems()) });
    rows.push_back ({ Ids::autopilotMaxNumberOfPlayingPads, "Autopilot max playing pads",
                      std::make_unique<settings::ListPropertyEditor> (autopilot_settings::countItems (maxPlayingPads)) });
    // The rows own their editors through unique_ptr and cannot be copied, hence the move.
    return std::make_unique<SettingRowsComponent> (manager, std::move (rows));
}

} // namespace marlowfen_engine
