#pragma once

#include "services/settings/SettingsGroup.h"

#include <functional>

namespace settings
{
class SettingsManager;
}

namespace marlowfen_engine
{

/** The "Autopilot" preferences page: the autopilot's pattern, how many beats it waits before it
    advances and how many pads it lets play at once. Message thread. */
class AutopilotSettings : public settings::SettingsGroup
{
public:
    /** The session's autopilot names its patterns when a page is made (none when it is gone);
        maxPlayingPads is the grid's width. */
    AutopilotSettings (settings::SettingsManager& manager, std::function<juce::StringArray()> patternNames, int maxPlayingPads);

    std::unique_ptr<juce::Component> createComponent() override;

private:
    settings::SettingsManager& manager;
    std::function<juce::StringArray()> patternNames;
    const int maxPlayingPads;
};

} // namespace marlowfen_engine
