#pragma once

#include "services/features/Features.h"
#include "services/settings/SettingsGroup.h"

namespace settings
{
class SettingsManager;
}

namespace marlowfen_engine
{

/** The "General" preferences page: how pads exclude each other, one-shot retriggering, tooltips,
    the master clock, ADSR snapping, tempo sharing, drum recording, the metronome and pad focus;
    the rows shown depend on the product's features. Message thread. */
class GeneralSettings : public settings::SettingsGroup
{
public:
    GeneralSettings (settings::SettingsManager& manager, const program::Features& features);

    std::unique_ptr<juce::Component> createComponent() override;

private:
    settings::SettingsManager& manager;
    const program::Features features;
};

} // namespace marlowfen_engine
