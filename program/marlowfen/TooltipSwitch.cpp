#include "program/marlowfen/TooltipSwitch.h"

#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_program
{

using Ids = marlowfen_engine::MarlowfenSettingsProvider;

TooltipSwitch::TooltipSwitch (settings::SettingsManager& manager) : settings (manager)
{
    settings.addListener (this);
    settingChanged (&settings, Ids::showTooltips);
}

TooltipSwitch::~TooltipSwitch()
{
    settings.removeListener (this);
}

void TooltipSwitch::settingChanged (settings::SettingsManager*, int id)
{
    if (id != Ids::showTooltips)
        return;

    if (! settings.copyValue (Ids::showTooltips).getBool())
        window.reset();
    else if (window == nullptr)
        window = std::make_unique<juce::TooltipWindow> (nullptr, 700);
}

} // namespace marlowfen_program
