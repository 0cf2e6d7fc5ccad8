#pragma once

#include "services/settings/SettingsGroup.h"

namespace settings
{
class SettingsManager;
}

namespace marlowfen_engine
{

/** The "Recording" preferences page's group: the folder, format and quality of recordings. */
class RecordSettings : public settings::SettingsGroup
{
public:
    explicit RecordSettings (settings::SettingsManager& manager);

    std::unique_ptr<juce::Component> createComponent() override;

protected:
    settings::SettingsManager& manager;
};

} // namespace marlowfen_engine
